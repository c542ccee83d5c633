#pragma once

#include "about/registry.h"

#include <string>
#include <vector>

namespace lettrino::test {

// Passes every call on to another registry layer and notes which keys were opened and
// whether each opened key was closed again.
class RecordingRegistry : public Registry
{
public:
    explicit RecordingRegistry(Registry &inner) : m_inner(inner) { }

    std::int32_t openKey(RegistryRoot root, const std::string &subKey, RegistryKey &key) override
    {
        opened.push_back(subKey);
        const std::int32_t status = m_inner.openKey(root, subKey, key);
        if (status == kRegistrySuccess)
            ++openKeys;
        return status;
    }

    std::int32_t queryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
                            unsigned char *data, std::uint32_t &length) override
    {
        return m_inner.queryValue(key, valueName, type, data, length);
    }

    void closeKey(RegistryKey key) noexcept override
    {
        if (key != 0)
            --openKeys;
        m_inner.closeKey(key);
    }

    std::vector<std::string> opened; // every key asked for, in order
    int openKeys = 0; // opened and not yet closed

private:
    Registry &m_inner;
};

} // namespace lettrino::test
