#include "windowsregistry.h"

#include "common/windowsapi.h"

namespace lettrino {

namespace {

// A predefined root is a 32-bit value; a 64-bit handle holds it sign-extended.
HKEY rootHandle(RegistryRoot root)
{
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
}

// The system reads names up to their first NUL, which would be another name.
bool hasNul(const std::string &name)
{
    return name.find('\0') != std::string::npos;
}

} // namespace

std::int32_t WindowsRegistry::openKey(RegistryRoot root, const std::string &subKey,
                                      RegistryKey &key)
{
    key = 0;
    if (hasNul(subKey))
        return ERROR_FILE_NOT_FOUND;
    HKEY opened = nullptr;
    const LONG status
        = RegOpenKeyExA(rootHandle(root), subKey.c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (status == ERROR_SUCCESS)
        key = reinterpret_cast<RegistryKey>(opened);
    return status;
}

std::int32_t WindowsRegistry::queryValue(RegistryKey key, const std::string &valueName,
                                         std::uint32_t &type, unsigned char *data,
                                         std::uint32_t &length)
{
    if (hasNul(valueName))
        return ERROR_FILE_NOT_FOUND;
    DWORD valueType = 0;
    DWORD size = length;
    const LONG status = RegQueryValueExA(reinterpret_cast<HKEY>(key), valueName.c_str(), nullptr,
                                         &valueType, data, &size);
    type = valueType;
    length = size;
    return status;
}

void WindowsRegistry::closeKey(RegistryKey key) noexcept
{
    if (key != 0)
        RegCloseKey(reinterpret_cast<HKEY>(key));
}

} // namespace lettrino
