// Drives the installed program under Wine as a user would, through the system's window
// functions: finds its main window, presses its shortcuts and answers the system's print
// setup dialog. Statically linked, so that it needs no DLLs.
//
//   e2e_driver window TITLE           waits for the window; prints "maximised" or "normal"
//   e2e_driver setup cancel|ok TITLE  Ctrl+S, then the dialog's Cancel or OK; the window stays
//   e2e_driver print FAMILY TITLE     types FAMILY into the font list, then Ctrl+P, and
//                                     waits for the run to end
//   e2e_driver about TITLE            opens About (Alt+H, A), presses its system information
//                                     button (Alt+S); prints "message" when a message box
//                                     titled TITLE answers it (closed with Enter), else
//                                     "no message"; then closes About
//   e2e_driver close TITLE            closes the window as its close button does
//   e2e_driver answer ok|cancel TITLE prints the texts of the dialog titled TITLE (a message
//                                     box or the installer's wizard), then presses its OK
//                                     or Cancel (Yes to the wizard's "quit?") and waits
//                                     for it to close
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring widen(const char *text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

struct Search
{
    std::wstring title;
    std::wstring className;
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM param)
{
    auto *search = reinterpret_cast<Search *>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    wchar_t kind[256] = {};
    GetClassNameW(window, kind, 256);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if ((search->title.empty() || search->title == text)
        && (search->className.empty() || search->className == kind)
        && (!search->process || search->process == process)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitFor(Search search, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        search.found = nullptr;
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    }
    return nullptr;
}

// A key, with a modifier key held (0 for none).
void press(WORD modifier, WORD key)
{
    INPUT inputs[4] = {};
    int n = 0;
    if (modifier)
        inputs[n++].ki.wVk = modifier;
    inputs[n++].ki.wVk = key;
    inputs[n].ki.wVk = key;
    inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    if (modifier) {
        inputs[n].ki.wVk = modifier;
        inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    for (INPUT &input : inputs)
        input.type = INPUT_KEYBOARD;
    SendInput(n, inputs, sizeof(INPUT));
}

int setup(bool confirm, HWND main)
{
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    SetForegroundWindow(main);
    Sleep(300);
    press(VK_CONTROL, 'S');
    Search dialog;
    dialog.className = L"#32770"; // the system's dialog class
    dialog.process = process;
    const HWND box = waitFor(dialog, 20);
    if (!box) {
        std::fputs("no print setup dialog opened\n", stderr);
        return 1;
    }
    // The print setup dialog, not a message box: it has lists to choose the printer and
    // the paper from.
    if (!FindWindowExW(box, nullptr, L"ComboBox", nullptr)) {
        wchar_t text[256] = {};
        GetWindowTextW(box, text, 256);
        std::fprintf(stderr, "a dialog without a printer list opened: %ls\n", text);
        return 1;
    }
    // The main window takes no input while the dialog is open.
    if (IsWindowEnabled(main)) {
        std::fputs("the print setup dialog is not modal\n", stderr);
        return 1;
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i)
        Sleep(100);
    if (IsWindow(box)) {
        std::fputs("the print setup dialog did not close\n", stderr);
        return 1;
    }
    for (int i = 0; i < 50 && !IsWindowEnabled(main); ++i)
        Sleep(100);
    if (!IsWindow(main) || !IsWindowEnabled(main)) {
        std::fputs("the main window did not go on after the dialog\n", stderr);
        return 1;
    }
    std::puts(confirm ? "confirmed" : "cancelled");
    return 0;
}

void type(const std::wstring &text)
{
    // As keys of the keyboard, which the program reads as typed text.
    for (wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        const WORD key = LOBYTE(scan);
        const bool shift = HIBYTE(scan) & 1;
        INPUT inputs[4] = {};
        int n = 0;
        if (shift) {
            inputs[n].type = INPUT_KEYBOARD;
            inputs[n++].ki.wVk = VK_SHIFT;
        }
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n++].ki.wVk = key;
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = key;
        inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
        if (shift) {
            inputs[n].type = INPUT_KEYBOARD;
            inputs[n].ki.wVk = VK_SHIFT;
            inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
        }
        SendInput(n, inputs, sizeof(INPUT));
    }
}

int print(const std::wstring &family, HWND main)
{
    SetForegroundWindow(main);
    Sleep(300);
    // The font list has the focus at start-up; typing a name makes that font the one
    // selected.
    type(family);
    Sleep(1000);
    press(VK_CONTROL, 'P');
    // The window is disabled while it prints, and enabled again at the end.
    for (int i = 0; i < 50 && IsWindowEnabled(main); ++i)
        Sleep(100);
    for (int i = 0; i < 600 && IsWindow(main) && !IsWindowEnabled(main); ++i)
        Sleep(100);
    if (!IsWindow(main) || !IsWindowEnabled(main)) {
        std::fputs("the main window did not go on after printing\n", stderr);
        return 1;
    }
    std::puts("printed");
    return 0;
}

HWND otherWindow(const std::wstring &title, DWORD process, HWND except, int seconds)
{
    struct Other
    {
        std::wstring title;
        DWORD process;
        HWND except;
        HWND found = nullptr;
    } other {title, process, except};
    for (int i = 0; i < seconds * 10; ++i) {
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto *o = reinterpret_cast<Other *>(param);
                wchar_t text[256] = {};
                GetWindowTextW(window, text, 256);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (window != o->except && IsWindowVisible(window) && owner == o->process
                    && o->title == text) {
                    o->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&other));
        if (other.found)
            return other.found;
        Sleep(100);
    }
    return nullptr;
}

int about(HWND main, const std::wstring &title)
{
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    SetForegroundWindow(main);
    Sleep(300);
    press(VK_MENU, 'H');
    Sleep(500);
    press(0, 'A');
    const HWND dialog = otherWindow(L"关于 " + title, process, nullptr, 20);
    if (!dialog) {
        std::fputs("the About dialog did not open\n", stderr);
        return 1;
    }
    SetForegroundWindow(dialog);
    Sleep(500);
    press(VK_MENU, 'S');
    const HWND box = otherWindow(title, process, main, 5);
    if (box) {
        SetForegroundWindow(box);
        Sleep(300);
        press(0, VK_RETURN);
        for (int i = 0; i < 50 && IsWindow(box) && IsWindowVisible(box); ++i)
            Sleep(100);
        wchar_t kind[256] = {};
        GetClassNameW(box, kind, 256);
        std::printf("message (%ls)\n", kind);
    } else {
        std::puts("no message");
    }
    SetForegroundWindow(dialog);
    Sleep(300);
    press(0, VK_ESCAPE);
    for (int i = 0; i < 50 && IsWindow(dialog) && IsWindowVisible(dialog); ++i)
        Sleep(100);
    if (IsWindow(dialog) && IsWindowVisible(dialog)) {
        std::fputs("the About dialog did not close\n", stderr);
        return 1;
    }
    return 0;
}

void printUtf8(const std::wstring &text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
}

int answer(bool confirm, HWND dialog, const std::wstring &title)
{
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM) -> BOOL {
            wchar_t kind[64] = {};
            GetClassNameW(child, kind, 64);
            wchar_t text[1024] = {};
            if (std::wcscmp(kind, L"Static") == 0 && IsWindowVisible(child)
                && GetWindowTextW(child, text, 1024) > 0)
                printUtf8(text);
            return TRUE;
        },
        0);
    std::fflush(stdout);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
    // The wizard asks whether to quit, in a message box of its title: Yes.
    DWORD process = 0;
    GetWindowThreadProcessId(dialog, &process);
    for (int i = 0; i < 20 && IsWindow(dialog); ++i) {
        if (confirm) {
            Sleep(1000);
        } else if (const HWND box = otherWindow(title, process, dialog, 1)) {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            Sleep(500);
        }
    }
    if (IsWindow(dialog)) {
        std::fputs("the dialog did not close\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The title as the system passes it, which may be Chinese whatever the code page.
    int wideCount = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    if (argc < 3 || !wide || wideCount != argc) {
        std::fputs("usage: e2e_driver window|close|about TITLE | setup|answer cancel|ok TITLE | print FAMILY TITLE\n", stderr);
        return 2;
    }
    const std::string command = argv[1];
    Search main;
    main.title = wide[argc - 1];
    const HWND window = waitFor(main, 60);
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", argv[argc - 1]);
        return 1;
    }
    if (command == "window") {
        // A maximised window may be reported a moment after it shows.
        for (int i = 0; i < 50 && !IsZoomed(window); ++i)
            Sleep(100);
        std::puts(IsZoomed(window) ? "maximised" : "normal");
        return 0;
    }
    if (command == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        for (int i = 0; i < 100 && IsWindow(window); ++i)
            Sleep(100);
        return IsWindow(window) ? 1 : 0;
    }
    if (command == "about")
        return about(window, main.title);
    if (command == "print" && argc == 4)
        return print(widen(argv[2]), window);
    if (command == "answer" && argc == 4)
        return answer(std::string(argv[2]) == "ok", window, main.title);
    if (command == "setup" && argc == 4)
        return setup(std::string(argv[2]) == "ok", window);
    std::fputs("unknown command\n", stderr);
    return 2;
}
