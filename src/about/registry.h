#pragma once

#include <cstdint>
#include <string>

namespace lettrino {

// A registry root as the byte-oriented calls take it: a 32-bit handle value.
using RegistryRoot = std::uint32_t;
inline constexpr RegistryRoot kHkeyLocalMachine = 0x80000002u;

// An open key; 0 is no key.
using RegistryKey = std::uintptr_t;

// Status codes as the system's registry calls return them.
inline constexpr std::int32_t kRegistrySuccess = 0;
inline constexpr std::int32_t kRegistryNotFound = 2;
inline constexpr std::int32_t kRegistryInvalidHandle = 6;
inline constexpr std::int32_t kRegistryMoreData = 234;

// Value types.
inline constexpr std::uint32_t kRegistryString = 1;
inline constexpr std::uint32_t kRegistryExpandString = 2;
inline constexpr std::uint32_t kRegistryBinary = 3;
inline constexpr std::uint32_t kRegistryNumber = 4; // 32 bits, little-endian

// The registry through its byte-oriented calls: names and string data are in the system
// code page, and a query fills a buffer the caller owns.
class Registry
{
public:
    virtual ~Registry() = default;

    // Opens subKey under root with the right to query values only. When it fails, key is 0.
    virtual std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key)
        = 0;

    // Copies the data of the named value into data, which holds length bytes, and sets type
    // and length to the data's type and byte count. Data that does not fit gives
    // kRegistryMoreData, with length set to the size it needs.
    virtual std::int32_t queryValue(RegistryKey key, const std::string &valueName,
                                    std::uint32_t &type, unsigned char *data, std::uint32_t &length)
        = 0;

    // Closing key 0 does nothing.
    virtual void closeKey(RegistryKey key) noexcept = 0;
};

} // namespace lettrino
