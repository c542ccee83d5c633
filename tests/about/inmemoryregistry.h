#pragma once

#include "about/registry.h"

#include <map>
#include <string>
#include <vector>

namespace lettrino::test {

// A registry held in memory that answers like the system's byte-oriented calls: names
// without regard to case, string data handed back with a terminating NUL added where it
// was stored without one, and kRegistryMoreData for data that does not fit.
class InMemoryRegistry : public Registry
{
public:
    // Hands string data back exactly as stored, for a layer that adds no NUL.
    void setAddsTerminatingNul(bool adds) { m_addsNul = adds; }

    void createKey(RegistryRoot root, const std::string &key);
    void removeKey(RegistryRoot root, const std::string &key);
    // Creates the key if needed.
    void setValue(RegistryRoot root, const std::string &key, const std::string &name,
                  std::uint32_t type, const std::string &data);
    void removeValue(RegistryRoot root, const std::string &key, const std::string &name);

    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override;
    std::int32_t queryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override;
    void closeKey(RegistryKey key) noexcept override;

private:
    struct Value
    {
        std::uint32_t type;
        std::string data;
    };
    using Values = std::map<std::string, Value>;
    static std::string keyId(RegistryRoot root, const std::string &key);

    std::map<std::string, Values> m_keys;
    std::vector<std::string> m_handles; // key ids; the handle is the index plus one
    bool m_addsNul = true;
};

} // namespace lettrino::test
