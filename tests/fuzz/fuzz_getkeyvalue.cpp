// Runs the registry reader on a registry layer whose answers come from the fuzzer:
// open and query status, value type, reported length (also past the buffer) and data.
// The reader must stay inside its buffer, close every key it opened, and give exactly
// the text its rules say for each type.
#include "about/getkeyvalue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class FuzzedRegistry : public lettrino::Registry
{
public:
    FuzzedRegistry(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) { }

    std::int32_t openKey(lettrino::RegistryRoot, const std::string &,
                         lettrino::RegistryKey &key) override
    {
        if (take() % 4 == 0) {
            key = 0;
            return lettrino::kRegistryNotFound;
        }
        key = 0x1234;
        ++opened;
        return lettrino::kRegistrySuccess;
    }

    std::int32_t queryValue(lettrino::RegistryKey, const std::string &, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override
    {
        const std::uint8_t mode = take();
        type = take() % 6;
        std::uint32_t wanted = std::uint32_t(take()) << 8 | take();
        wanted %= 1100;
        if (mode % 5 == 0)
            return lettrino::kRegistryNotFound;
        if (wanted > length) {
            length = wanted;
            return lettrino::kRegistryMoreData;
        }
        const std::size_t have = std::min<std::size_t>(wanted, m_size - m_pos);
        std::memcpy(data, m_data + m_pos, have);
        value.assign(reinterpret_cast<const char *>(m_data + m_pos), have);
        m_pos += have;
        // A layer may also report more than it wrote, or more than the buffer holds.
        length = mode % 7 == 0 ? std::uint32_t(2048) : std::uint32_t(have);
        queried = true;
        return lettrino::kRegistrySuccess;
    }

    void closeKey(lettrino::RegistryKey key) noexcept override
    {
        if (key != 0)
            ++closed;
    }

    std::string value;
    bool queried = false;
    int opened = 0;
    int closed = 0;

private:
    std::uint8_t take() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedRegistry registry(data, size);
    std::string keyVal = "before";
    const bool ok = lettrino::GetKeyValue(registry, lettrino::kHkeyLocalMachine, "SOFTWARE\\Key",
                                          "PATH", keyVal);
    if (registry.opened != registry.closed)
        std::abort();
    if (!ok) {
        if (!keyVal.empty())
            std::abort();
        return 0;
    }
    // A success means the data was read: check the text against the rules per type.
    const std::string &raw = registry.value;
    if (size < 4)
        return 0;
    const std::uint32_t valueType = data[2] % 6;
    if (valueType == lettrino::kRegistryString) {
        std::string expected = raw;
        if (!expected.empty() && expected.back() == '\0')
            expected.pop_back();
        if (keyVal != expected)
            std::abort();
    } else if (valueType == lettrino::kRegistryNumber) {
        unsigned char four[4] = {};
        std::memcpy(four, raw.data(), std::min<std::size_t>(4, raw.size()));
        const std::uint32_t n
            = four[0] | four[1] << 8 | four[2] << 16 | std::uint32_t(four[3]) << 24;
        if (keyVal != std::to_string(n))
            std::abort();
    } else if (keyVal != "before") {
        std::abort();
    }
    return 0;
}
