/*
 * Keeps keys as a map from an id to their values, and open handles as a list of such ids. A handle
 * refers to its key by id and not by pointer, so each query looks the key up afresh and sees later
 * changes or removal. Set-up calls and reading calls build ids and value names through the same
 * folding, which is what makes them meet.
 */
#include "inmemoryregistry.h"

#include <cstring>

namespace lettrino::test {

namespace {

std::string folded(const std::string &name)
{
    std::string lower = name;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool isStringType(std::uint32_t type)
{
    return type == kRegistryString || type == kRegistryExpandString || type == 7;
}

} // namespace

std::string InMemoryRegistry::keyId(RegistryRoot root, const std::string &key)
{
    // The root's number and a colon come first, so equal key names under two roots stay apart and
    // an id is never empty.
    return std::to_string(root) + ':' + folded(key);
}

void InMemoryRegistry::createKey(RegistryRoot root, const std::string &key)
{
    // Indexing alone creates an empty key, and leaves the values of an existing one alone.
    m_keys[keyId(root, key)];
}

void InMemoryRegistry::removeKey(RegistryRoot root, const std::string &key)
{
    m_keys.erase(keyId(root, key));
}

void InMemoryRegistry::setValue(RegistryRoot root, const std::string &key, const std::string &name,
                                std::uint32_t type, const std::string &data)
{
    m_keys[keyId(root, key)][folded(name)] = {type, data};
}

void InMemoryRegistry::removeValue(RegistryRoot root, const std::string &key,
                                   const std::string &name)
{
    const auto found = m_keys.find(keyId(root, key));
    if (found != m_keys.end())
        found->second.erase(folded(name));
}

std::int32_t InMemoryRegistry::openKey(RegistryRoot root, const std::string &subKey,
                                       RegistryKey &key)
{
    key = 0;
    const std::string id = keyId(root, subKey);
    if (m_keys.count(id) == 0)
        return kRegistryNotFound;
    // Slots are not reused, so a closed handle stays invalid. The first handle is 1, leaving 0 for
    // no key.
    m_handles.push_back(id);
    key = m_handles.size();
    return kRegistrySuccess;
}

std::int32_t InMemoryRegistry::queryValue(RegistryKey key, const std::string &valueName,
                                          std::uint32_t &type, unsigned char *data,
                                          std::uint32_t &length)
{
    // An empty id marks a closed handle.
    if (key == 0 || key > m_handles.size() || m_handles[key - 1].empty())
        return kRegistryInvalidHandle;
    const auto values = m_keys.find(m_handles[key - 1]);
    if (values == m_keys.end())
        return kRegistryInvalidHandle;
    const auto value = values->second.find(folded(valueName));
    if (value == values->second.end())
        return kRegistryNotFound;

    // Works on a copy, so the added NUL is not stored: "abc" is reported as 4 bytes.
    std::string reported = value->second.data;
    if (m_addsNul && isStringType(value->second.type) && !reported.empty()
        && reported.back() != '\0')
        reported += '\0';
    type = value->second.type;
    // With room for 3 bytes, that "abc" copies nothing and sets length to 4.
    if (reported.size() > length) {
        length = std::uint32_t(reported.size());
        return kRegistryMoreData;
    }
    std::memcpy(data, reported.data(), reported.size());
    length = std::uint32_t(reported.size());
    return kRegistrySuccess;
}

void InMemoryRegistry::closeKey(RegistryKey key) noexcept
{
    if (key != 0 && key <= m_handles.size())
        m_handles[key - 1].clear();
}

} // namespace lettrino::test
