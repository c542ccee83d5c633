#pragma once

#include "about/registry.h"

#include <cstdint>
#include <string>
#include <vector>

// The cases of GetKeyValue, run against an in-memory registry and, built for Windows,
// against the system's registry.
namespace lettrino::test {

// The key a reader case reads; it holds at most the case's one value.
class ValueStore
{
public:
    virtual ~ValueStore() = default;
    virtual RegistryRoot root() const = 0;
    virtual std::string keyName() const = 0;
    // Removes the key with its values.
    virtual void removeKey() = 0;
    // Creates the key if needed and stores data, byte for byte, as a value of that type.
    virtual void setValue(const std::string &name, std::uint32_t type, const std::string &data) = 0;
};

struct ReaderCase
{
    const char *tag;
    enum class Stored { NoKey, NoValue, Value } stored;
    std::uint32_t type;
    std::string data; // the bytes stored
    std::string before; // KeyVal on entry
    bool result;
    std::string after; // KeyVal afterwards
};

std::vector<ReaderCase> readerCases();

// Sets the store up for the case, reads the value through registry and describes every
// difference from the expected outcome; empty when there is none.
std::string runReaderCase(const ReaderCase &c, ValueStore &store, Registry &registry);

} // namespace lettrino::test
