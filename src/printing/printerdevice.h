#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace lettrino {

// Code points first to last, both included.
struct CodePointRange
{
    char32_t first = 0;
    char32_t last = 0;
};

// The printer as the printing code drives it. Once the unit is set to twips every
// position, size and measurement is in twips; the origin is the top-left corner of the
// printable area; font sizes are in points. The device keeps its font and its current
// position between calls and across pages until they are written again. An operation the
// device cannot carry out throws lettrino::Failure with a text for the user.
class PrinterDevice
{
public:
    virtual ~PrinterDevice() = default;

    virtual void setUnitTwips() = 0;

    // The physical page, whatever the unit.
    virtual std::int32_t pageWidth() = 0;
    virtual std::int32_t pageHeight() = 0;
    // The area the printer can print on, in the current unit.
    virtual float printableWidth() = 0;
    virtual float printableHeight() = 0;

    virtual void setFontName(const QString &face) = 0;
    virtual void setFontSize(float points) = 0;
    virtual void setFontBold(bool on) = 0;
    virtual void setFontItalic(bool on) = 0;
    virtual void setFontUnderline(bool on) = 0;
    // On, characters the face lacks are taken from other fonts; off, the face alone sets
    // the text and a character it lacks prints as the face's own missing-glyph form.
    virtual void setFontMerging(bool on) = 0;

    virtual float currentX() = 0;
    virtual void setCurrentX(float twips) = 0;
    virtual float currentY() = 0;
    virtual void setCurrentY(float twips) = 0;

    // Draws the text in the current font with its top-left corner at the current
    // position, then sets current x to 0 and moves current y down by one line height.
    // An empty text draws nothing but still moves down. The first printing operation of
    // a run opens the document and its first page.
    virtual void printLine(const QString &text) = 0;

    virtual float textWidth(const QString &text) = 0;
    // The height of one line of the text: the amount printLine moves current y by.
    virtual float textHeight(const QString &text) = 0;
    // The face that draws every character of the text in the current font: the font's own
    // or one that stands in for it; empty when the text takes more than one face.
    virtual QString drawingFace(const QString &text) = 0;
    // The code points the current font's face maps to glyphs of its own, as ranges in
    // ascending order that do not overlap.
    virtual QList<CodePointRange> characterMap() = 0;

    // Ends the current page; later output goes to a fresh page.
    virtual void newPage() = 0;
    // Closes the run's document and hands its pages to the printer.
    virtual void endDocument() = 0;
    // Throws the open document away after a failure, so that no part of it is printed;
    // does nothing when no document is open. Never throws.
    virtual void abandonDocument() noexcept = 0;
};

} // namespace lettrino
