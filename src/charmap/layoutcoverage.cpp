/*
 * Walks GSUB and GPOS from features through lookups to subtables and sets a bit for glyphs that a
 * lookup could act on when they stand alone; GDEF then adds the glyphs classed as marks. Reads
 * outside a table, unknown formats and an exhausted visit budget all throw Damaged, which the
 * public functions catch and turn into a cautious answer. The three passes of glyphsChangedAlone()
 * share one budget, refilled at its start, and one bit array in which bits are set but not
 * cleared, so their order does not matter.
 */
#include "layoutcoverage.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>

namespace lettrino::LayoutCoverage {

namespace {

// Carries no detail, because each catcher gives one fixed answer whatever went wrong.
struct Damaged
{
};

// Reading a hostile font must stay quick: tables can point many lookups at the same huge
// coverage. Past this many glyph visits a font counts as damaged, which only means that
// every glyph of it is shaped.
constexpr qint64 kGlyphVisitBudget = qint64(1) << 22;
// Per thread, so that fonts read at the same time on different threads do not use up each other's
// budget.
thread_local qint64 g_visitsLeft = kGlyphVisitBudget;

// Callers charge before they do the work, so an oversized coverage throws before its list is
// built. Reaching exactly zero is still allowed.
void spend(qint64 visits)
{
    g_visitsLeft -= visits;
    if (g_visitsLeft < 0)
        throw Damaged();
}

// Big-endian reads that refuse to leave the table.
class Table
{
public:
    // Keeps a pointer into the array without copying it, so the QByteArray must outlive the Table
    // and stay unmodified.
    explicit Table(const QByteArray &data)
        : m_data(reinterpret_cast<const uchar *>(data.constData())), m_size(data.size())
    { }

    bool isEmpty() const { return m_size == 0; }

    quint16 u16(qint64 offset) const
    {
        // Offsets are 64-bit, so sums of 32-bit offsets from the font cannot wrap round and pass
        // this test. In a table of 10 bytes, 8 is the last offset that can be read.
        if (offset < 0 || offset + 2 > m_size)
            throw Damaged();
        return quint16((m_data[offset] << 8) | m_data[offset + 1]);
    }

    quint32 u32(qint64 offset) const { return (quint32(u16(offset)) << 16) | u16(offset + 2); }

private:
    const uchar *m_data;
    qint64 m_size;
};

// The array size of 5 is four letters and the terminator, so a tag of another length does not
// compile. "kern" becomes 0x6B65726E.
constexpr quint32 tag(const char (&name)[5])
{
    return (quint32(uchar(name[0])) << 24) | (quint32(uchar(name[1])) << 16)
        | (quint32(uchar(name[2])) << 8) | quint32(uchar(name[3]));
}

// The features that shaping applies to horizontal text of the scripts shaped without a
// script-specific shaper, whatever the text; the others must be asked for.
bool appliedByDefault(quint32 featureTag)
{
    static constexpr std::array<quint32, 20> kDefaults = {
        tag("abvm"), tag("blwm"), tag("ccmp"), tag("locl"), tag("mark"), tag("mkmk"), tag("rlig"),
        tag("calt"), tag("clig"), tag("curs"), tag("dist"), tag("kern"), tag("liga"), tag("rclt"),
        tag("rvrn"), tag("rand"), tag("ltra"), tag("ltrm"), tag("rtla"), tag("rtlm")};
    return std::find(kDefaults.begin(), kDefaults.end(), featureTag) != kDefaults.end();
}

// The glyphs of a coverage table in coverage order.
QList<int> coveredGlyphs(const Table &table, qint64 coverage)
{
    QList<int> glyphs;
    const quint16 format = table.u16(coverage);
    if (format == 1) {
        const quint16 count = table.u16(coverage + 2);
        spend(count);
        for (int i = 0; i < count; ++i)
            glyphs.append(table.u16(coverage + 4 + 2 * i));
    } else if (format == 2) {
        const quint16 ranges = table.u16(coverage + 2);
        for (int i = 0; i < ranges; ++i) {
            const qint64 record = coverage + 4 + 6 * i;
            const int first = table.u16(record);
            const int last = table.u16(record + 2);
            // A range of 10 to 14 costs 6: one for the record and five for its glyphs. A reversed
            // range costs 1 and adds nothing, so even empty records use up budget.
            spend(1 + std::max(0, last - first + 1));
            for (int glyph = first; glyph <= last; ++glyph)
                glyphs.append(glyph);
        }
    } else {
        throw Damaged();
    }
    return glyphs;
}

void markCoverage(const Table &table, qint64 coverage, QBitArray &changed)
{
    for (int glyph : coveredGlyphs(table, coverage)) {
        // A coverage may name glyphs beyond the font's count; setBit() needs an index inside the
        // array, so they are dropped.
        if (glyph < changed.size())
            changed.setBit(glyph);
    }
}

// A ligature of one component replaces its glyph alone; longer ones need the next glyph.
void markSingleComponentLigatures(const Table &table, qint64 subtable, QBitArray &changed)
{
    // The n-th ligature set belongs to the n-th glyph of the coverage.
    const QList<int> glyphs = coveredGlyphs(table, subtable + table.u16(subtable + 2));
    const quint16 sets = table.u16(subtable + 4);
    // Stops at the shorter of the two lists, so that glyphs[s] exists even when the table states
    // more sets than covered glyphs.
    for (int s = 0; s < sets && s < glyphs.size(); ++s) {
        spend(1);
        const qint64 set = subtable + table.u16(subtable + 6 + 2 * s);
        const quint16 ligatures = table.u16(set);
        for (int l = 0; l < ligatures; ++l) {
            spend(1);
            const qint64 ligature = set + table.u16(set + 2 + 2 * l);
            // The component count includes the covered glyph itself, so 1 means that no following
            // glyph is needed.
            if (table.u16(ligature + 2) <= 1 && glyphs[s] < changed.size())
                changed.setBit(glyphs[s]);
        }
    }
}

// Contextual lookups act first at a glyph of their first input coverage.
void markContextual(const Table &table, qint64 subtable, bool chained, QBitArray &changed)
{
    const quint16 format = table.u16(subtable);
    if (format == 1 || format == 2) {
        // The rules themselves are not read: a covered glyph is marked even if each of its rules
        // needs neighbours. That only causes extra shaping.
        markCoverage(table, subtable + table.u16(subtable + 2), changed);
    } else if (format == 3 && !chained) {
        if (table.u16(subtable + 2) > 0)
            markCoverage(table, subtable + table.u16(subtable + 6), changed);
    } else if (format == 3) {
        const quint16 backtrack = table.u16(subtable + 2);
        // The input count follows the backtrack offsets. With two of them, at 4 and 6, it is at 8
        // and the first input coverage offset at 10.
        const qint64 input = subtable + 4 + 2 * backtrack;
        if (table.u16(input) > 0)
            markCoverage(table, subtable + table.u16(input + 2), changed);
    } else {
        throw Damaged();
    }
}

void markSubtable(const Table &table, bool substitution, quint16 type, qint64 subtable,
                  QBitArray &changed, bool extended = false)
{
    const quint16 extensionType = substitution ? 7 : 9;
    if (type == extensionType) {
        // An extension subtable only wraps the real type and a 32-bit offset to the real subtable.
        // One level is accepted; without the extended flag, a wrapper pointing at itself would
        // recurse without end.
        if (extended || table.u16(subtable) != 1)
            throw Damaged();
        markSubtable(table, substitution, table.u16(subtable + 2),
                     subtable + table.u32(subtable + 4), changed, true);
        return;
    }
    if (substitution) {
        switch (type) {
        case 1: // single
        case 2: // multiple
        case 3: // alternate
        case 8: // reverse chaining single
            markCoverage(table, subtable + table.u16(subtable + 2), changed);
            return;
        case 4:
            markSingleComponentLigatures(table, subtable, changed);
            return;
        case 5:
        case 6:
            markContextual(table, subtable, type == 6, changed);
            return;
        default:
            throw Damaged();
        }
    }
    switch (type) {
    case 1: // single adjustment
        markCoverage(table, subtable + table.u16(subtable + 2), changed);
        return;
    case 2: // pair
    case 3: // cursive
    case 4: // mark to base
    case 5: // mark to ligature
    case 6: // mark to mark
        return;
    case 7:
    case 8:
        markContextual(table, subtable, type == 8, changed);
        return;
    default:
        throw Damaged();
    }
}

// Collecting into a set means that a lookup shared by several features is walked, and charged,
// once.
void collectFeatureLookups(const Table &table, qint64 feature, QSet<int> &lookups)
{
    const quint16 count = table.u16(feature + 2);
    for (int i = 0; i < count; ++i) {
        spend(1);
        lookups.insert(table.u16(feature + 4 + 2 * i));
    }
}

// Gathers feature indices first, then the lookups they name, and marks glyphs only at the end. An
// empty table means that the font lacks it, which is not damage.
void markLayoutTable(const QByteArray &data, bool substitution, QBitArray &changed)
{
    const Table table(data);
    if (table.isEmpty())
        return;
    const quint16 major = table.u16(0);
    const quint16 minor = table.u16(2);
    if (major != 1)
        throw Damaged();
    const qint64 scriptList = table.u16(4);
    const qint64 featureList = table.u16(6);
    const qint64 lookupList = table.u16(8);

    // Holds indices into the feature list rather than tags, since one tag can occur several times
    // with different lookups and a required feature is named by its index.
    QSet<int> features;
    const quint16 featureCount = table.u16(featureList);
    for (int i = 0; i < featureCount; ++i) {
        spend(1);
        // Feature records take six bytes, a four-byte tag and a two-byte offset, after the
        // two-byte count.
        if (appliedByDefault(table.u32(featureList + 2 + 6 * i)))
            features.insert(i);
    }
    // A language system's required feature applies whatever its tag.
    const auto addRequired = [&](qint64 langSys) {
        const quint16 required = table.u16(langSys + 2);
        // 0xFFFF is the format's way of saying that there is no required feature.
        if (required != 0xFFFF)
            features.insert(required);
    };
    const quint16 scripts = table.u16(scriptList);
    for (int i = 0; i < scripts; ++i) {
        spend(1);
        const qint64 script = scriptList + table.u16(scriptList + 2 + 6 * i + 4);
        // A zero offset means that the script has no default language system; following it would
        // read the script table itself as one.
        if (const quint16 defaultLangSys = table.u16(script))
            addRequired(script + defaultLangSys);
        const quint16 langSystems = table.u16(script + 2);
        for (int j = 0; j < langSystems; ++j) {
            spend(1);
            addRequired(script + table.u16(script + 4 + 6 * j + 4));
        }
    }

    QSet<int> lookups;
    for (int index : std::as_const(features)) {
        spend(1);
        // Only a required feature's index can be too large, as the tag loop stops at featureCount.
        // It is checked before its record is read.
        if (index >= featureCount)
            throw Damaged();
        collectFeatureLookups(table, featureList + table.u16(featureList + 2 + 6 * index + 4),
                              lookups);
    }
    // Variable fonts may swap a feature's lookups for others; take those as well.
    if (minor >= 1) {
        // This offset exists only from version 1.1 on, hence the test of minor; zero means no
        // variations.
        if (const quint32 variations = table.u32(10)) {
            const quint32 records = table.u32(variations + 4);
            for (quint32 r = 0; r < records; ++r) {
                // The record count is 32-bit, so the budget is what bounds this loop.
                spend(1);
                // The first half of each 8-byte record, the conditions, is not evaluated: lookups
                // for every variation are taken, whichever instance is in use.
                const qint64 substitutions = variations + table.u32(variations + 8 + 8 * r + 4);
                // Equality means that the stored offset was zero, so this record substitutes
                // nothing.
                if (substitutions == variations)
                    continue;
                const quint16 count = table.u16(substitutions + 4);
                for (int s = 0; s < count; ++s) {
                    spend(1);
                    const qint64 record = substitutions + 6 + 6 * s;
                    if (features.contains(table.u16(record)))
                        collectFeatureLookups(table, substitutions + table.u32(record + 2),
                                              lookups);
                }
            }
        }
    }

    const quint16 lookupCount = table.u16(lookupList);
    for (int index : std::as_const(lookups)) {
        spend(1);
        if (index >= lookupCount)
            throw Damaged();
        const qint64 lookup = lookupList + table.u16(lookupList + 2 + 2 * index);
        // The lookup's flags, at offset 2, are not read, so glyphs that it would ignore may be
        // marked too.
        const quint16 type = table.u16(lookup);
        const quint16 subtables = table.u16(lookup + 4);
        for (int s = 0; s < subtables; ++s) {
            spend(1);
            markSubtable(table, substitution, type, lookup + table.u16(lookup + 6 + 2 * s),
                         changed);
        }
    }
}

void markMarkGlyphs(const QByteArray &data, QBitArray &changed)
{
    constexpr quint16 kMarkClass = 3;
    const Table table(data);
    if (table.isEmpty())
        return;
    // Offset of the glyph class definition; zero means that the font classes no glyphs.
    const qint64 offset = table.u16(4);
    if (offset == 0)
        return;
    const int count = changed.size();
    const quint16 format = table.u16(offset);
    if (format == 1) {
        const int first = table.u16(offset + 2);
        const quint16 glyphs = table.u16(offset + 4);
        for (int i = 0; i < glyphs; ++i) {
            // Format 1 lists one class per glyph from first on: with first 100, entry 5 is glyph
            // 105.
            if (table.u16(offset + 6 + 2 * i) == kMarkClass && first + i < count)
                changed.setBit(first + i);
        }
    } else if (format == 2) {
        const quint16 ranges = table.u16(offset + 2);
        for (int i = 0; i < ranges; ++i) {
            const qint64 record = offset + 4 + 6 * i;
            const int first = table.u16(record);
            // Clamped to the last glyph of the font. With no glyphs this is -1, and the test of
            // first <= last then skips the fill, whose end is exclusive.
            const int last = std::min<int>(table.u16(record + 2), count - 1);
            if (table.u16(record + 4) == kMarkClass && first <= last)
                changed.fill(true, first, last + 1);
        }
    } else {
        throw Damaged();
    }
}

} // namespace

QBitArray glyphsChangedAlone(const QByteArray &gsub, const QByteArray &gpos, const QByteArray &gdef,
                             int glyphCount)
{
    // A negative count, such as the -1 from glyphCount(), gives an empty array.
    QBitArray changed(std::max(glyphCount, 0));
    g_visitsLeft = kGlyphVisitBudget;
    try {
        markLayoutTable(gsub, true, changed);
        markLayoutTable(gpos, false, changed);
        markMarkGlyphs(gdef, changed);
    } catch (const Damaged &) {
        // The marks made before the throw are incomplete, so every glyph is set instead.
        changed.fill(true);
    }
    return changed;
}

int glyphCount(const QByteArray &maxp)
{
    try {
        // The count follows a four-byte version, so fewer than 6 bytes, or none, give -1.
        return Table(maxp).u16(4);
    } catch (const Damaged &) {
        return -1;
    }
}

bool hasSymbolCharacterMap(const QByteArray &cmap)
{
    try {
        const Table table(cmap);
        const quint16 encodings = table.u16(2);
        for (int i = 0; i < encodings; ++i) {
            // Encoding records take 8 bytes from offset 4, starting with platform and encoding.
            // The subtable they point to is not opened.
            if (table.u16(4 + 8 * i) == 3 && table.u16(4 + 8 * i + 2) == 0)
                return true;
        }
        return false;
    } catch (const Damaged &) {
        return true;
    }
}

} // namespace lettrino::LayoutCoverage
