/*
 * Binds libcups at run time and shares one table of its functions. The first cupsLibrary() call
 * opens the library, looks up the symbols and records a failure in the table's problem text, which
 * must be empty before a pointer is called. cupsLoaded() only asks whether the library is already
 * in the process.
 */
#include "cupslibrary.h"

#include "printinglog.h"

#include <dlfcn.h>

#include <type_traits>

namespace lettrino {

namespace {

constexpr const char *kLibrary = "libcups.so.2";

} // namespace

const CupsLibrary &cupsLibrary()
{
    // The initialiser runs once even when threads race for it. A failed load is kept as well, so
    // later calls return the same problem without trying again.
    static const CupsLibrary library = [] {
        CupsLibrary cups;
        // Never closed: Qt's print support may hold on to it as well.
        void *handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = dlerror();
            cups.problem = QStringLiteral("无法载入打印系统的程序库 %1：%2")
                               .arg(QString::fromLatin1(kLibrary),
                                    QString::fromLocal8Bit(why ? why : "未知原因"));
            qCDebug(lcPrinting) << cups.problem;
            return cups;
        }
        bool complete = true;
        const auto take = [handle, &complete](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(handle, name));
            // One missing symbol leaves complete false for good, though the remaining names are
            // still looked up.
            complete = complete && function;
        };
        take(cups.server, "cupsServer");
        take(cups.setServer, "cupsSetServer");
        take(cups.lastError, "cupsLastError");
        take(cups.lastErrorString, "cupsLastErrorString");
        take(cups.addOption, "cupsAddOption");
        take(cups.freeOptions, "cupsFreeOptions");
        take(cups.printFile, "cupsPrintFile");
        take(cups.doRequest, "cupsDoRequest");
        take(cups.newRequest, "ippNewRequest");
        take(cups.addString, "ippAddString");
        take(cups.deleteIpp, "ippDelete");
        take(cups.port, "ippPort");
        take(cups.assembleUri, "httpAssembleURI");
        if (!complete) {
            cups.problem = QStringLiteral("打印系统的程序库 %1 版本过旧，缺少所需的功能")
                               .arg(QString::fromLatin1(kLibrary));
            qCDebug(lcPrinting) << cups.problem;
        }
        return cups;
    }();
    return library;
}

bool cupsLoaded()
{
    // RTLD_NOLOAD yields a handle only when the library is already resident.
    void *handle = dlopen(kLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle); // only the reference just taken
    return true;
}

} // namespace lettrino
