#pragma once

#include "about/registry.h"

namespace lettrino {

// The Windows registry through RegOpenKeyExA, RegQueryValueExA and RegCloseKey.
class WindowsRegistry : public Registry
{
public:
    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override;
    std::int32_t queryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override;
    void closeKey(RegistryKey key) noexcept override;
};

} // namespace lettrino
