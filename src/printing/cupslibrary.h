#pragma once

// The libcups functions the program calls itself, loaded when printing first needs them
// rather than with the program: libcups brings the network and encryption libraries with it
// (a sixth of what the window holds in memory when it first appears), and the window's
// first frame has no use for them. Qt's print support links the same library, so both use
// one copy of it and of its per-thread server. Linux only.

#include <cups/cups.h>

#include <QString>

namespace lettrino {

struct CupsLibrary
{
    decltype(&cupsServer) server = nullptr;
    decltype(&cupsSetServer) setServer = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsPrintFile) printFile = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&::ippNewRequest) newRequest = nullptr;
    decltype(&::ippAddString) addString = nullptr;
    decltype(&::ippDelete) deleteIpp = nullptr;
    decltype(&::ippPort) port = nullptr;
    decltype(&::httpAssembleURI) assembleUri = nullptr;

    // Why the library cannot be used; empty when every function was found.
    QString problem;
};

// Loaded at the first call, from any thread.
const CupsLibrary &cupsLibrary();

// Whether the library is in the process already (loaded by this program or by Qt's print
// support), without loading it.
bool cupsLoaded();

} // namespace lettrino
