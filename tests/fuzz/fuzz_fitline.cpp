// Line fitting on a printer device whose metrics, text widths and failures come from the
// fuzzer. FitLine must end, never reorder or invent characters (only a character whose
// measurement failed, or whose limit overflowed, may be dropped), lose nothing when every
// measurement succeeded, and leave the source empty whenever the line is.
#include "common/failure.h"
#include "printing/printerdevice.h"
#include "printing/printmodule.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

class FuzzedDevice : public lettrino::PrinterDevice
{
public:
    FuzzedDevice(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) { }

    void setUnitTwips() override { }
    std::int32_t pageWidth() override { return 12240; }
    std::int32_t pageHeight() override { return 15840; }
    float printableWidth() override { return 11520; }
    float printableHeight() override { return 15120; }
    void setFontName(const QString &) override { }
    void setFontSize(float) override { }
    void setFontBold(bool) override { }
    void setFontItalic(bool) override { }
    void setFontUnderline(bool) override { }
    void setFontMerging(bool) override { }
    float currentX() override { return m_x; }
    void setCurrentX(float twips) override { m_x = twips; }
    float currentY() override { return 0; }
    void setCurrentY(float) override { }
    void printLine(const QString &) override { m_x = 0; }
    float textWidth(const QString &text) override
    {
        if (++calls > 100000)
            std::abort(); // far more measurements than any line needs: a runaway retry
        const std::uint8_t mode = take();
        switch (mode % 16) {
        case 0:
            ++failures;
            throw lettrino::Failure("measurement failed");
        case 1:
            return std::numeric_limits<float>::quiet_NaN();
        case 2:
            return std::numeric_limits<float>::infinity();
        case 3:
            return -float(take()) * float(text.size());
        default:
            return float(take()) * 8.0f * float(text.size());
        }
    }
    float textHeight(const QString &) override { return 240; }
    QString drawingFace(const QString &) override { return {}; }
    QList<lettrino::CodePointRange> characterMap() override { return {}; }
    void newPage() override { }
    void endDocument() override { }
    void abandonDocument() noexcept override { }

    std::uint8_t take() { return m_pos < m_size ? m_data[m_pos++] : 0x40; }

    int calls = 0;
    int failures = 0;

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    float m_x = 0;
};

bool isSubsequence(const QString &part, const QString &whole)
{
    qsizetype at = 0;
    for (QChar c : part) {
        at = whole.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 6)
        return 0;
    FuzzedDevice device(data + 6, size - 6);
    lettrino::Module1 module(device);
    // Metrics anywhere in the 32-bit range, so that the limit itself may overflow.
    module.PaperWidth = std::int32_t(std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 8);
    module.LeftMargin = std::int32_t(std::uint32_t(data[2]) << 24 | std::uint32_t(data[3]));
    const std::int32_t margins = data[4] % 8;
    const int length = data[5] % 128;
    const QString full = lettrino::Module1::PrintableAscii();
    QString source = full.left(length);
    const QString original = source;
    QString line;
    device.setCurrentX(float(data[5] & 0x80 ? 0 : data[4]));

    module.FitLine(source, line, margins);

    if (!isSubsequence(line + source, original))
        std::abort();
    // An overflowing limit fails like a device does: the character is dropped.
    const std::int64_t limit
        = std::int64_t(module.PaperWidth) - std::int64_t(margins) * std::int64_t(module.LeftMargin);
    const bool limitOverflows = limit < std::numeric_limits<std::int32_t>::min()
        || limit > std::numeric_limits<std::int32_t>::max()
        || std::int64_t(margins) * module.LeftMargin < std::numeric_limits<std::int32_t>::min()
        || std::int64_t(margins) * module.LeftMargin > std::numeric_limits<std::int32_t>::max();
    if (device.failures == 0 && !limitOverflows && line + source != original)
        std::abort();
    if (line.isEmpty() && !source.isEmpty())
        std::abort();
    return 0;
}
