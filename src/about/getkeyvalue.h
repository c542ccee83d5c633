#pragma once

#include "about/registry.h"

#include <cstddef>
#include <string>

namespace lettrino {

// The size of the buffer a value is read into; longer values cannot be read.
inline constexpr std::size_t kKeyValueBufferSize = 1024;

// Reads value SubKeyRef of key KeyName under KeyRoot into KeyVal: a string without its
// terminating NUL, a 32-bit number in decimal, any other type leaving KeyVal as it was.
// True when the key opened and the value could be queried; otherwise KeyVal is emptied.
bool GetKeyValue(Registry &registry, RegistryRoot KeyRoot, const std::string &KeyName,
                 const std::string &SubKeyRef, std::string &KeyVal);

} // namespace lettrino
