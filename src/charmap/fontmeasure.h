#pragma once

#include <QString>

#include <cstdint>

namespace lettrino {

// The font that the widest character is measured on: only its face name and its size
// are set, so the measurement describes that face and size alone. A step that cannot
// be done throws lettrino::Failure and leaves the previous font.
class FontMeasure
{
public:
    virtual ~FontMeasure() = default;

    virtual void setFontName(const QString &face) = 0;
    virtual void setFontSize(float points) = 0;

    // The widest character of the font in pixels (the text metrics' maximum character
    // width); throws lettrino::Failure when the font cannot be measured.
    virtual std::int32_t maxCharWidthPixels() = 0;
};

} // namespace lettrino
