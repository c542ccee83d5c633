#include "getkeyvalue.h"

#include <array>
#include <cstdint>

namespace lettrino {

namespace {

// Closes the key however the reading is left, also when the registry layer throws.
class KeyCloser
{
public:
    KeyCloser(Registry &registry, const RegistryKey &key) : m_registry(registry), m_key(key) { }
    ~KeyCloser() { m_registry.closeKey(m_key); }
    KeyCloser(const KeyCloser &) = delete;
    KeyCloser &operator=(const KeyCloser &) = delete;

private:
    Registry &m_registry;
    const RegistryKey &m_key;
};

} // namespace

bool GetKeyValue(Registry &registry, RegistryRoot KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal)
{
    RegistryKey key = 0;
    const KeyCloser closer(registry, key);
    if (registry.openKey(KeyRoot, KeyName, key) != kRegistrySuccess) {
        key = 0;
        KeyVal.clear();
        return false;
    }

    std::array<unsigned char, kKeyValueBufferSize> buffer {};
    std::uint32_t length = kKeyValueBufferSize;
    std::uint32_t type = 0;
    // A layer that claims more data than the buffer holds is treated as a failed query
    // rather than read past the buffer's end.
    if (registry.queryValue(key, SubKeyRef, type, buffer.data(), length) != kRegistrySuccess
        || length > kKeyValueBufferSize) {
        KeyVal.clear();
        return false;
    }

    switch (type) {
    case kRegistryString: {
        // Only a terminating NUL is dropped; a value with no data at all reads as the
        // empty text, which no caller can start.
        std::size_t size = length;
        if (size > 0 && buffer[size - 1] == 0)
            --size;
        KeyVal.assign(reinterpret_cast<const char *>(buffer.data()), size);
        break;
    }
    case kRegistryNumber: {
        // The number is unsigned, as the registry's own tools show it: a set top bit
        // reads as a large positive number. Shorter data reads with the buffer's zeros.
        const std::uint32_t number = std::uint32_t(buffer[0]) | std::uint32_t(buffer[1]) << 8
            | std::uint32_t(buffer[2]) << 16 | std::uint32_t(buffer[3]) << 24;
        KeyVal = std::to_string(number);
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace lettrino
