/*
 * Checks GetKeyValue against a table of stored registry values and describes the differences as
 * text. readerCases() holds the rows; runReaderCase() rebuilds the key in the given store, reads
 * it through a recording registry and compares the returned flag, the text and the number of keys
 * left open.
 */
#include "readercases.h"

#include "recordingregistry.h"

#include "about/getkeyvalue.h"

namespace lettrino::test {

namespace {

const char kValueName[] = "Value";

// Lowest byte first, whatever the machine's own order: 1234 is 0x4D2 and becomes D2 04 00 00.
std::string number(std::uint32_t n)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((n >> (8 * i)) & 0xff);
    return bytes;
}

// The NUL counts towards the size, so withNul("") is one byte long and tests something other than
// the zero-length row.
std::string withNul(const std::string &text)
{
    return text + '\0';
}

std::string shown(const std::string &text)
{
    if (text.size() > 40)
        return std::to_string(text.size()) + " characters";
    return '"' + text + '"';
}

} // namespace

std::vector<ReaderCase> readerCases()
{
    using S = ReaderCase::Stored;
    const std::string chars1023(1023, 'x');
    const std::string chars1024(1024, 'y');
    // The earlier text "old" tells three results apart: a string or number replaces it, a failed
    // read empties it, and a binary or expandable value leaves it while the result is still true.
    return {
        {"string with nul", S::Value, kRegistryString, withNul("abc"), "", true, "abc"},
        {"string without nul", S::Value, kRegistryString, "abc", "", true, "abc"},
        {"string replaces old text", S::Value, kRegistryString, withNul("C:\\x"), "old", true,
         "C:\\x"},
        {"empty string", S::Value, kRegistryString, withNul(""), "old", true, ""},
        {"zero-length string", S::Value, kRegistryString, "", "old", true, ""},
        {"string with spaces and symbols", S::Value, kRegistryString,
         withNul("C:\\Program Files\\a & b\\c.exe"), "", true, "C:\\Program Files\\a & b\\c.exe"},
        {"1023 characters fit", S::Value, kRegistryString, withNul(chars1023), "", true, chars1023},
        {"1024 characters too long", S::Value, kRegistryString, withNul(chars1024), "old", false,
         ""},
        {"1024 characters without nul too long", S::Value, kRegistryString, chars1024, "old", false,
         ""},
        {"number", S::Value, kRegistryNumber, number(1234), "", true, "1234"},
        {"number zero", S::Value, kRegistryNumber, number(0), "old", true, "0"},
        {"number with top bit", S::Value, kRegistryNumber, number(0x80000001u), "", true,
         "2147483649"},
        {"largest number", S::Value, kRegistryNumber, number(0xffffffffu), "", true, "4294967295"},
        {"expandable string keeps text", S::Value, kRegistryExpandString,
         withNul("%SystemRoot%\\x.exe"), "old", true, "old"},
        {"binary keeps text", S::Value, kRegistryBinary, "\x01\x02", "old", true, "old"},
        {"missing value", S::NoValue, 0, "", "old", false, ""},
        {"missing key", S::NoKey, 0, "", "old", false, ""},
    };
}

std::string runReaderCase(const ReaderCase &c, ValueStore &store, Registry &registry)
{
    // Removing the key keeps out what an earlier row stored and is all that NoKey needs. NoValue
    // stores a value under another name, so that the key exists without the one asked for.
    store.removeKey();
    if (c.stored == ReaderCase::Stored::NoValue)
        store.setValue("Another value", kRegistryString, withNul("other"));
    else if (c.stored == ReaderCase::Stored::Value)
        store.setValue(kValueName, c.type, c.data);

    RecordingRegistry recording(registry);
    std::string value = c.before;
    const bool result = GetKeyValue(recording, store.root(), store.keyName(), kValueName, value);

    std::string differences;
    if (result != c.result)
        differences += std::string("result ") + (result ? "true" : "false") + ", expected "
            + (c.result ? "true" : "false") + "; ";
    if (value != c.after)
        differences += "KeyVal " + shown(value) + ", expected " + shown(c.after) + "; ";
    // Checked for failing rows too: a missing value or a string that is too long must still leave
    // the key closed.
    if (recording.openKeys != 0)
        differences += "the key was left open; ";
    return differences;
}

} // namespace lettrino::test
