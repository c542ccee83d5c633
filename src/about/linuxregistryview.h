#pragma once

#include "about/registry.h"

#include <string>

namespace lettrino {

// Linux has no registry. This read-only view answers the one value the launcher can use:
// "PATH" of the system information key is the desktop's system information program found
// on PATH. Every other key and value is absent.
class LinuxRegistryView : public Registry
{
public:
    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override;
    std::int32_t queryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override;
    void closeKey(RegistryKey key) noexcept override;

    // The absolute path of the first of hardinfo2, hardinfo, kinfocenter and lshw-gtk
    // found on PATH, or empty.
    static std::string findSystemInfoProgram();
};

} // namespace lettrino
