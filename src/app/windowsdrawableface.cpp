#include "drawableface.h"

#include "common/windowsapi.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace lettrino {

namespace {

// The table tag as GetFontData takes it: the tag's bytes in file order.
constexpr DWORD tableTag(char a, char b, char c, char d)
{
    return DWORD(std::uint8_t(a)) | DWORD(std::uint8_t(b)) << 8 | DWORD(std::uint8_t(c)) << 16
        | DWORD(std::uint8_t(d)) << 24;
}

} // namespace

bool isDrawableFace(const QString &family)
{
    const std::wstring face = family.toStdWString();
    if (face.empty() || face.size() >= LF_FACESIZE)
        return true;
    LOGFONTW logFont = {};
    logFont.lfHeight = -16;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return true;
    HFONT font = CreateFontIndirectW(&logFont);
    bool drawable = true;
    if (font) {
        const HGDIOBJ previous = SelectObject(dc, font);
        wchar_t selected[LF_FACESIZE] = {};
        // Where GDI put another face in its place (a name it does not know in this form),
        // nothing is known of the face itself: it stays.
        if (previous && GetTextFaceW(dc, LF_FACESIZE, selected) > 0
            && _wcsicmp(selected, logFont.lfFaceName) == 0) {
            // Qt reads the outline metrics only where the face has a character map.
            drawable = GetOutlineTextMetricsW(dc, 0, nullptr) > 0
                || GetFontData(dc, tableTag('c', 'm', 'a', 'p'), 0, nullptr, 0) == GDI_ERROR;
        }
        if (previous)
            SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return drawable;
}

} // namespace lettrino
