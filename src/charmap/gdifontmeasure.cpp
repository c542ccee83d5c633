#include "gdifontmeasure.h"

#include "screenfontmeasure.h"

#include "common/failure.h"
#include "common/windowsapi.h"

#include <cmath>
#include <cwchar>

namespace lettrino {

namespace {

// A memory device context like the screen's, released however the measurement ends.
class ScreenDc
{
public:
    ScreenDc() : m_dc(CreateCompatibleDC(nullptr))
    {
        if (!m_dc)
            throw Failure("无法取得屏幕的设备上下文");
    }
    ~ScreenDc() { DeleteDC(m_dc); }
    ScreenDc(const ScreenDc &) = delete;
    ScreenDc &operator=(const ScreenDc &) = delete;

    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

} // namespace

GdiFontMeasure::GdiFontMeasure() : m_face(L"Tahoma"), m_points(9.0f) { }

void GdiFontMeasure::setFontName(const QString &face)
{
    // GDI takes face names of up to LF_FACESIZE - 1 characters.
    const std::wstring name = face.toStdWString();
    if (name.size() >= LF_FACESIZE)
        throw Failure("字体名称太长");
    m_face = name;
}

void GdiFontMeasure::setFontSize(float points)
{
    if (!std::isfinite(points) || points <= 0.0f)
        throw Failure("字号无效");
    m_points = points;
}

std::int32_t GdiFontMeasure::maxCharWidthPixels()
{
    ScreenDc dc;
    LOGFONTW logFont = {};
    // A negative height asks for the character height (the em), as a point size means.
    const double pixels
        = std::nearbyint(static_cast<double>(m_points) * GetDeviceCaps(dc.get(), LOGPIXELSY) / 72.0);
    // At 96 dpi, 9 points give 12 pixels, while 0.3 points round to 0, which GDI would take as a
    // request for its default height.
    if (!(pixels >= 1.0 && pixels <= 0x7FFF))
        throw Failure("字号无法测量");
    logFont.lfHeight = -static_cast<LONG>(pixels);
    logFont.lfCharSet = DEFAULT_CHARSET;
    // The zeroed structure supplies the terminator, as at most LF_FACESIZE - 1 characters are
    // copied.
    std::wcsncpy(logFont.lfFaceName, m_face.c_str(), LF_FACESIZE - 1);

    HFONT font = CreateFontIndirectW(&logFont);
    if (!font)
        throw Failure("无法创建字体");
    const HGDIOBJ previous = SelectObject(dc.get(), font);
    TEXTMETRICW metrics = {};
    const BOOL measured = previous && GetTextMetricsW(dc.get(), &metrics);
    // The font must be deselected before it is deleted; a failed measurement throws only after
    // both, so no font leaks.
    if (previous)
        SelectObject(dc.get(), previous);
    DeleteObject(font);
    if (!measured)
        throw Failure("无法测量字体");
    return metrics.tmMaxCharWidth;
}

float GdiFontMeasure::twipsPerPixelX()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // At 96 dpi this is 1440 / 96 = 15 twips, also the fallback when no resolution can be read.
    return dpi > 0 ? 1440.0f / static_cast<float>(dpi) : 15.0f;
}

ScreenFontMeasure screenFontMeasure(const QWidget *)
{
    // GDI measures in the pixels of its own screen device context, whatever Qt's scaling.
    return {std::make_unique<GdiFontMeasure>(), &GdiFontMeasure::twipsPerPixelX};
}

} // namespace lettrino
