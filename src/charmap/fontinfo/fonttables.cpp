/*
 * Decodes the facts the dialog shows from the raw bytes of a font's tables. The readers are
 * independent of one another and keep no state: each wraps its bytes in a TableReader, takes
 * big-endian fields at fixed offsets and returns an empty result when the fields it cannot do
 * without are missing. Two pairs work in sequence: readNameTable() gives the records that
 * pickName() chooses from, and readOs2() gives the fsType that embeddingRights() puts into words.
 */
#include "charmap/fontinfo/fonttables.h"

#include "charmap/characters/fonttablereader.h"

#include <QtEndian>

#include <algorithm>

namespace lettrino::fontinfo {
namespace {

// Macintosh Roman, 0x80 to 0xFF: the encoding of the old Macintosh name records, which
// still carry the copyright sign and accented names of some fonts.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4,
    0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF,
    0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020,
    0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4,
    0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202,
    0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1,
    0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3,
    0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A,
    0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC,
    0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Turns the bytes of one name record into text. Platforms and encodings not handled here give an
// empty string, which makes readNameTable() drop the record.
QString decodeName(quint16 platform, quint16 encoding, const char *bytes, int length)
{
    QString text;
    if (platform == 0 || platform == 3) {
        // UTF-16 big-endian, Windows' symbol encoding included.
        text.reserve(length / 2);
        // An odd last byte is ignored. Surrogate pairs survive because the units are appended one
        // by one in their order.
        for (int i = 0; i + 1 < length; i += 2)
            text.append(QChar(qFromBigEndian<quint16>(bytes + i)));
    } else if (platform == 1 && encoding == 0) {
        text.reserve(length);
        for (int i = 0; i < length; ++i) {
            // Plain char may be signed, and a negative value would index outside the table. Byte
            // 0x80 becomes index 0, which is U+00C4.
            const auto byte = static_cast<unsigned char>(bytes[i]);
            text.append(byte < 0x80 ? QChar(byte) : QChar(kMacRomanHigh[byte - 0x80]));
        }
    }
    // Control characters would make the dialog's text unreadable or shift its lines.
    for (QChar &c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

bool languageMatches(const NameRecord &record, NameLanguage language)
{
    switch (language) {
    case NameLanguage::English:
        // The low byte of a Windows language ID is the primary language, so 0x0409 (US) and 0x0809
        // (UK) both match.
        return (record.platform == 3 && (record.language & 0xFF) == 0x09)
            || (record.platform == 1 && record.language == 0) || record.platform == 0;
    case NameLanguage::SimplifiedChinese:
        // China and Singapore.
        return record.platform == 3 && (record.language == 0x0804 || record.language == 0x1004);
    case NameLanguage::TraditionalChinese:
        // Taiwan, Hong Kong and Macao.
        return record.platform == 3
            && (record.language == 0x0404 || record.language == 0x0C04
                || record.language == 0x1404);
    }
    return false;
}

// Lower is better: US English on Windows first, then other English, Macintosh, Unicode.
int englishRank(const NameRecord &record)
{
    if (record.platform == 3)
        return record.language == 0x0409 ? 0 : 1;
    // Only records that languageMatches() took as English come here, so what is left after Windows
    // and Macintosh is the Unicode platform.
    return record.platform == 1 ? 2 : 3;
}

} // namespace

// Keeps the table's order, which pickName() relies on to settle ties. Records with no readable
// text are left out.
QList<NameRecord> readNameTable(const QByteArray &table)
{
    const TableReader t(table);
    QList<NameRecord> records;
    const auto count = t.u16(2);
    const auto stringOffset = t.u16(4);
    if (!count || !stringOffset)
        return records;
    for (int i = 0; i < *count; ++i) {
        // A 6-byte header, then 12 bytes a record: record 2 starts at 30.
        const qint64 at = 6 + 12 * qint64(i);
        // Later records lie further on still, so the loop ends here, however large the stated
        // count is.
        if (!t.has(at, 12))
            break;
        const quint16 platform = *t.u16(at);
        const quint16 encoding = *t.u16(at + 2);
        const quint16 length = *t.u16(at + 8);
        // The record's offset counts from the string storage, whose own offset is in the header.
        // The sum can exceed 16 bits and is kept in 64.
        const qint64 offset = qint64(*stringOffset) + *t.u16(at + 10);
        // One string out of bounds costs its own record only; the next may point to good bytes.
        if (!t.has(offset, length))
            continue;
        NameRecord record{platform, *t.u16(at + 4), *t.u16(at + 6),
                          decodeName(platform, encoding, t.data(offset), length)};
        if (!record.text.isEmpty())
            records.append(record);
    }
    return records;
}

QString pickName(const QList<NameRecord> &records, quint16 nameId, NameLanguage language)
{
    const NameRecord *best = nullptr;
    for (const NameRecord &record : records) {
        if (record.nameId != nameId || !languageMatches(record, language))
            continue;
        // Only a strictly better rank replaces the choice, so the first of equals wins. For
        // Chinese the first match stays.
        if (!best || (language == NameLanguage::English && englishRank(record) < englishRank(*best)))
            best = &record;
    }
    return best ? best->text : QString();
}

// Only fsType is required. A table that ends before the later fields still gives facts, with those
// metrics 0 and the vendor empty.
std::optional<Os2Facts> readOs2(const QByteArray &table)
{
    const TableReader t(table);
    const auto fsType = t.u16(8);
    if (!fsType)
        return std::nullopt;
    Os2Facts facts;
    facts.fsType = *fsType;
    if (t.has(58, 4)) {
        facts.vendorId = t.tag(58);
        while (facts.vendorId.endsWith(QLatin1Char(' ')))
            facts.vendorId.chop(1);
    }
    facts.typoAscender = t.s16(68).value_or(0);
    facts.typoDescender = t.s16(70).value_or(0);
    facts.winAscent = t.u16(74).value_or(0);
    facts.winDescent = t.u16(76).value_or(0);
    return facts;
}

std::optional<HeadFacts> readHead(const QByteArray &table)
{
    const TableReader t(table);
    const auto unitsPerEm = t.u16(18);
    if (!unitsPerEm)
        return std::nullopt;
    // unitsPerEm was read at 18, so the table reaches past the revision at 4, which therefore
    // needs no check of its own.
    return HeadFacts{*unitsPerEm, *t.fixed(4)};
}

// Ascender and descender are wanted as a pair: without either there is no result.
std::optional<HheaFacts> readHhea(const QByteArray &table)
{
    const TableReader t(table);
    const auto ascender = t.s16(4);
    const auto descender = t.s16(6);
    if (!ascender || !descender)
        return std::nullopt;
    return HheaFacts{*ascender, *descender};
}

std::optional<quint16> readGlyphCount(const QByteArray &maxp)
{
    return TableReader(maxp).u16(4);
}

std::optional<QList<VariationAxis>> readAxes(const QByteArray &fvar)
{
    const TableReader t(fvar);
    const auto axesOffset = t.u16(4);
    const auto count = t.u16(8);
    const auto axisSize = t.u16(10);
    // 20 bytes is the size of an axis record; a smaller step would make neighbouring records
    // overlap.
    if (!axesOffset || !count || !axisSize || *axisSize < 20)
        return std::nullopt;
    QList<VariationAxis> axes;
    for (int i = 0; i < *count; ++i) {
        // The step comes from the table, so longer records are passed over correctly. With the
        // axes at 16 and a size of 20, axis 2 starts at 56.
        const qint64 at = *axesOffset + qint64(i) * *axisSize;
        // Unlike the name table, one axis beyond the end discards them all, so a list that is
        // returned is complete.
        if (!t.has(at, 20))
            return std::nullopt;
        axes.append({t.tag(at), *t.fixed(at + 4), *t.fixed(at + 8), *t.fixed(at + 12)});
    }
    return axes;
}

std::optional<QStringList> readFeatureTags(const QByteArray &layoutTable)
{
    const TableReader t(layoutTable);
    const auto listOffset = t.u16(6);
    if (!listOffset)
        return std::nullopt;
    const auto count = t.u16(*listOffset);
    // Checks the whole list at once, so the loop needs no checks: a record is a 4-byte tag and a
    // 2-byte offset, and 3 records need 18 bytes after the count.
    if (!count || !t.has(*listOffset + 2, 6 * qint64(*count)))
        return std::nullopt;
    QStringList tags;
    for (int i = 0; i < *count; ++i) {
        const QString tag = t.tag(*listOffset + 2 + 6 * qint64(i));
        // A table can list one tag several times, for example for different scripts; the first
        // place counts.
        if (!tags.contains(tag))
            tags.append(tag);
    }
    return tags;
}

QStringList embeddingRights(quint16 fsType)
{
    QStringList rights;
    // The four licence levels exclude each other; a font that sets several gets the least
    // restrictive of them, as the OpenType rules say.
    if (fsType & 0x0008)
        rights << QStringLiteral("可编辑：可嵌入文档，文档可编辑");
    else if (fsType & 0x0004)
        rights << QStringLiteral("仅可预览和打印：可嵌入文档，文档只读");
    else if (fsType & 0x0002)
        rights << QStringLiteral("受限：不得嵌入");
    else
        rights << QStringLiteral("可安装：可嵌入文档，接收方也可安装此字体");
    // These two bits are independent of the level and of each other: 0x0108 gives the editable
    // level and then this line.
    if (fsType & 0x0100)
        rights << QStringLiteral("不得子集化：只能嵌入整个字体");
    if (fsType & 0x0200)
        rights << QStringLiteral("仅可嵌入位图：不得嵌入轮廓");
    // The mask is what remains without the level bits 0x000E and the two bits above, 0x0300.
    // Reserved bits do not change the level: 0x0010 reads as installable, followed by this line
    // with 0x0010.
    if (const quint16 reserved = fsType & 0xFCF1)
        rights << QStringLiteral("保留位 0x%1 已置（无定义）")
                      .arg(QString::number(reserved, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return rights;
}

} // namespace lettrino::fontinfo
