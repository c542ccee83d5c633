#pragma once

#include "charmap/fontmeasure.h"

#include <QFont>

namespace lettrino {

// Measures on a scratch font that takes only a face name and a size, as the screen
// shows it.
class QtFontMeasure : public FontMeasure
{
public:
    QtFontMeasure();

    void setFontName(const QString &face) override;
    void setFontSize(float points) override;
    std::int32_t maxCharWidthPixels() override;

    QFont font() const { return m_font; }

private:
    QFont m_font;
};

} // namespace lettrino
