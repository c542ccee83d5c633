/*
 * Gathers what a font's tables and the system's file list tell into one FontInfo, then turns it
 * into labelled lines for the dialog or the clipboard. readFontInfo() goes from table to table;
 * one that is present but unreadable costs its own facts while reading goes on, and apart from
 * hhea it also adds a sentence to problems. The cmap's ranges pass through coverageByBlock(),
 * which measures them against the shared list from unicodeBlocks(). fields() later decides from
 * flags, -1 values and empty strings which lines appear, and plainText() builds on fields().
 */
#include "charmap/fontinfo/fontinfo.h"

#include "charmap/unicode/unicodedata.h"

#include <QLocale>

#include <algorithm>

namespace lettrino::fontinfo {
namespace {

// Code points a font can have a glyph for: not surrogates, noncharacters or unassigned.
bool assigned(char32_t codePoint)
{
    return !unicode::isSurrogate(codePoint) && !unicode::isNoncharacter(codePoint)
        && !unicode::isUnassigned(codePoint);
}

// Names the format by the first table found, so the order of the tests decides: a font with both
// glyf and CBDT counts as TrueType, not as a bitmap font. The format from the first file serves
// only when none of these tables is there.
QString faceFormat(const QRawFont &face, const QList<FontFile> &files)
{
    // Tags are four characters long, so the space that ends "CFF " is part of the tag.
    const auto has = [&](const char *tag) { return !face.fontTable(tag).isEmpty(); };
    QString format;
    if (has("CFF2"))
        format = QStringLiteral("OpenType（CFF2 轮廓）");
    else if (has("CFF "))
        format = QStringLiteral("OpenType（CFF 轮廓）");
    else if (has("glyf"))
        format = QStringLiteral("TrueType");
    else if (has("EBDT") || has("bdat") || has("CBDT") || has("sbix"))
        format = QStringLiteral("位图");
    else if (!files.isEmpty() && !files.first().format.isEmpty())
        format = files.first().format == QLatin1String("PCF") || files.first().format == QLatin1String("BDF")
            ? files.first().format + QStringLiteral(" 位图")
            : files.first().format;
    // Leaves before the additions below, so an unknown format is not called variable or a
    // collection.
    if (format.isEmpty())
        return QStringLiteral("未知");
    if (has("fvar"))
        format += QStringLiteral("，可变字体");
    // The break keeps the collection note from being added twice when several files are
    // collections.
    for (const FontFile &file : files) {
        if (file.collection) {
            format += QStringLiteral("，字体集合");
            break;
        }
    }
    return format;
}

// Dropping empty values here lets fields() pass most texts without checking them first.
void line(QList<FontInfo::Field> &fields, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        fields.append({label, value});
}

// Six significant digits without trailing zeros: 400.0 gives "400" and 62.5 gives "62.5". The C
// locale keeps the decimal point the same whatever the user's language.
QString number(double value)
{
    return QLocale::c().toString(value, 'g', 6);
}

} // namespace

// The first call walks the whole code space and later calls reuse the static list, so the returned
// reference stays valid while the program runs.
const QList<UnicodeBlock> &unicodeBlocks()
{
    static const QList<UnicodeBlock> blocks = [] {
        QList<UnicodeBlock> list;
        QLatin1String current;
        for (char32_t c = 0; c <= unicode::kLastCodePoint; ++c) {
            const QLatin1String name = unicode::blockName(c);
            if (name.isEmpty()) {
                // Forgetting the name makes the next named code point open a new entry.
                current = QLatin1String();
                continue;
            }
            // Compares the addresses of the names, not their letters, so blockName() must return
            // the same pointer throughout a block. The last test also splits at a gap in the code
            // points. The empty-list test comes first, so c - 1 is not reached with c at 0.
            if (list.isEmpty() || name.data() != current.data() || list.last().last != c - 1) {
                list.append({QString(name), c, c, 0});
                current = name;
            }
            // Moves the end of the open block along with the walk; an unassigned code point
            // extends the block too but is not counted.
            list.last().last = c;
            if (assigned(c))
                ++list.last().assigned;
        }
        return list;
    }();
    return blocks;
}

// Expects inclusive ranges that do not overlap, since a code point in two ranges would be counted
// twice. Results follow the order of unicodeBlocks(), not that of the ranges.
QList<BlockCoverage> coverageByBlock(const CodePointRanges &ranges)
{
    QList<BlockCoverage> result;
    for (const UnicodeBlock &block : unicodeBlocks()) {
        if (countInRange(ranges, block.first, block.last) == 0)
            continue;
        int glyphs = 0;
        for (const auto &range : ranges) {
            if (range.second < block.first || range.first > block.last)
                continue;
            // Cuts the range to the block. For the range U+0041 to U+0100 and the block U+0080 to
            // U+00FF, from is U+0080 and to is U+00FF, so 128 code points are looked at.
            const char32_t from = std::max(range.first, block.first);
            const char32_t to = std::min(range.second, block.last);
            // Tests with assigned(), as unicodeBlocks() does for its total, so the two numbers can
            // be set against each other as a share.
            for (char32_t c = from; c <= to; ++c)
                glyphs += assigned(c) ? 1 : 0;
        }
        result.append({block.name, block.first, block.last, glyphs, block.assigned});
    }
    return result;
}

QString fileSizeText(qint64 bytes)
{
    // FontFile::size is -1 for a file that cannot be read.
    if (bytes < 0)
        return QStringLiteral("无法读取");
    const QLocale c = QLocale::c();
    const QString exact = c.toString(bytes) + QStringLiteral(" 字节");
    if (bytes < 1024)
        return exact;
    // Units are steps of 1024: 1536 bytes become 1.5 KB, and 1572864 bytes give 1536 KB, which is
    // past the limit and becomes 1.5 MB.
    const double kib = bytes / 1024.0;
    const QString rounded = kib < 1024 ? c.toString(kib, 'f', 1) + QStringLiteral(" KB")
                                       : c.toString(kib / 1024.0, 'f', 1) + QStringLiteral(" MB");
    return rounded + QStringLiteral("（") + exact + QStringLiteral("）");
}

FontInfo readFontInfo(const QString &family, const QRawFont &face, const QList<FontFile> &files)
{
    FontInfo info;
    info.family = family;
    info.files = files;
    info.opened = face.isValid();
    // Without a valid face the tables are out of reach. The early return leaves the flags false
    // and the counts at -1, which makes fields() leave those lines out.
    if (!info.opened) {
        info.problems << QStringLiteral("无法打开此字体的字形数据，只能显示系统登记的信息。");
        if (!files.isEmpty())
            info.format = files.first().format;
        return info;
    }
    info.styleName = face.styleName();
    info.format = faceFormat(face, files);

    const QByteArray nameTable = face.fontTable("name");
    const QList<NameRecord> names = readNameTable(nameTable);
    if (names.isEmpty()) {
        info.problems << QStringLiteral("字体没有可读的名称表（name）。");
    } else {
        using L = NameLanguage;
        // Prefers the typographic family and falls back to the plain one, separately for each
        // language. Within this branch the lambda hides the parameter of the same name.
        const auto family = [&](L language) {
            const QString typographic = pickName(names, kTypographicFamily, language);
            return typographic.isEmpty() ? pickName(names, kFamily, language) : typographic;
        };
        const auto style = [&](L language) {
            const QString typographic = pickName(names, kTypographicSubfamily, language);
            return typographic.isEmpty() ? pickName(names, kSubfamily, language) : typographic;
        };
        info.englishFamily = family(L::English);
        info.englishStyle = style(L::English);
        info.simplifiedFamily = family(L::SimplifiedChinese);
        info.simplifiedStyle = style(L::SimplifiedChinese);
        info.traditionalFamily = family(L::TraditionalChinese);
        info.traditionalStyle = style(L::TraditionalChinese);
        // For facts shown once rather than by language: the first language with a text wins,
        // English before Simplified before Traditional Chinese.
        const auto any = [&](quint16 id) {
            for (L language : {L::English, L::SimplifiedChinese, L::TraditionalChinese}) {
                const QString text = pickName(names, id, language);
                if (!text.isEmpty())
                    return text;
            }
            return QString();
        };
        info.fullName = any(kFullName);
        info.postScriptName = any(kPostScriptName);
        info.version = any(kVersion);
        info.designer = any(kDesigner);
        info.manufacturer = any(kManufacturer);
        info.copyright = any(kCopyright);
        info.licence = any(kLicence);
        info.licenceUrl = any(kLicenceUrl);
        info.trademark = any(kTrademark);
        info.vendorUrl = any(kVendorUrl);
        info.designerUrl = any(kDesignerUrl);
        info.description = any(kDescription);
    }

    if (const auto os2 = readOs2(face.fontTable("OS/2"))) {
        info.hasOs2 = true;
        info.os2 = *os2;
        // fsType 0 is a value in its own right, so a flag has to tell it from a missing table.
        info.hasFsType = true;
        info.fsType = os2->fsType;
        info.vendorId = os2->vendorId;
    } else {
        info.problems << QStringLiteral("字体没有可读的 OS/2 表：嵌入许可和厂商代码不明。");
    }
    if (const auto head = readHead(face.fontTable("head")))
        info.unitsPerEm = head->unitsPerEm;
    else
        info.problems << QStringLiteral("字体没有可读的 head 表：每 em 单位数不明。");
    // A missing hhea table is not reported as a problem; hasHhea stays false and its line is left
    // out.
    if (const auto hhea = readHhea(face.fontTable("hhea"))) {
        info.hasHhea = true;
        info.hhea = *hhea;
    }
    if (const auto glyphs = readGlyphCount(face.fontTable("maxp")))
        info.glyphCount = *glyphs;
    else
        info.problems << QStringLiteral("字体没有可读的 maxp 表：字形数不明。");

    for (const char *tag : {"COLR", "CBDT", "sbix", "SVG "}) {
        // The tag is looked up with its padding, as in "SVG ", and trimmed for display.
        if (!face.fontTable(tag).isEmpty())
            info.colourTables << QString::fromLatin1(tag).trimmed();
    }
    info.colour = !info.colourTables.isEmpty();

    for (const char *tag : {"GSUB", "GPOS"}) {
        const QByteArray table = face.fontTable(tag);
        // A font may do without these tables, so absence is passed over; a table that is there but
        // cannot be read is reported below.
        if (table.isEmpty())
            continue;
        if (const auto tags = readFeatureTags(table)) {
            for (const QString &feature : *tags) {
                // A feature found in both GSUB and GPOS is listed once, at its first place.
                if (!info.features.contains(feature))
                    info.features << feature;
            }
        } else {
            info.problems << QStringLiteral("%1 表已损坏，其中的 OpenType 特性无法读出。")
                                 .arg(QString::fromLatin1(tag));
        }
    }
    const QByteArray fvar = face.fontTable("fvar");
    // No fvar table just means that the font has no variable axes, so it is not a problem.
    if (!fvar.isEmpty()) {
        if (const auto axes = readAxes(fvar))
            info.axes = *axes;
        else
            info.problems << QStringLiteral("fvar 表已损坏，可变轴无法读出。");
    }

    const QByteArray cmap = face.fontTable("cmap");
    if (const auto ranges = readCmap(cmap)) {
        info.blocks = coverageByBlock(*ranges);
        // Both ends of a range count, so U+0041 to U+005A adds 26. Unassigned code points are
        // included here, unlike in the glyph counts of the blocks.
        for (const auto &range : *ranges)
            info.mappedCodePoints += int(range.second - range.first + 1);
    } else {
        info.problems << (cmap.isEmpty()
                              ? QStringLiteral("字体没有字符映射表（cmap），无法按区块统计覆盖。")
                              : QStringLiteral("字符映射表（cmap）已损坏或没有 Unicode 子表，无法按区块统计覆盖。"));
    }
    return info;
}

// The order of the calls is the order of the lines on screen and in the copied text.
QList<FontInfo::Field> FontInfo::fields() const
{
    QList<Field> text;
    line(text, QStringLiteral("字体"), family);
    line(text, QStringLiteral("样式"), styleName);
    // Tests the family first, because the joining space alone would make the value non-empty and
    // line() would show it.
    line(text, QStringLiteral("英文名称"), englishFamily.isEmpty() ? QString() : englishFamily + QLatin1Char(' ') + englishStyle);
    line(text, QStringLiteral("简体中文名称"), simplifiedFamily.isEmpty() ? QString() : simplifiedFamily + QLatin1Char(' ') + simplifiedStyle);
    line(text, QStringLiteral("繁体中文名称"), traditionalFamily.isEmpty() ? QString() : traditionalFamily + QLatin1Char(' ') + traditionalStyle);
    line(text, QStringLiteral("全名"), fullName);
    line(text, QStringLiteral("PostScript 名称"), postScriptName);
    line(text, QStringLiteral("格式"), format);
    for (const FontFile &file : files) {
        QString where = file.path;
        // The index counts from 0, the shown position from 1.
        if (file.collection)
            where += QStringLiteral("（集合中的第 %1 个字体）").arg(file.index + 1);
        line(text, QStringLiteral("文件"), where + QStringLiteral("，") + file.style + QStringLiteral("，")
                 + fileSizeText(file.size));
    }
    line(text, QStringLiteral("版本"), version);
    line(text, QStringLiteral("设计者"), designer);
    line(text, QStringLiteral("制造商"), manufacturer);
    line(text, QStringLiteral("厂商代码"), vendorId);
    line(text, QStringLiteral("厂商网址"), vendorUrl);
    line(text, QStringLiteral("设计者网址"), designerUrl);
    line(text, QStringLiteral("版权"), copyright);
    line(text, QStringLiteral("商标"), trademark);
    line(text, QStringLiteral("许可"), licence);
    line(text, QStringLiteral("许可网址"), licenceUrl);
    line(text, QStringLiteral("说明"), description);
    // Pads the hexadecimal value to four digits: 8 is shown as 0x0008, and 260 as 0x0104.
    if (hasFsType)
        line(text, QStringLiteral("嵌入许可"), embeddingRights(fsType).join(QStringLiteral("；"))
                 + QStringLiteral("（fsType 0x") + QString::number(fsType, 16).toUpper().rightJustified(4, QLatin1Char('0')) + QLatin1Char(')'));
    // Tests against -1 rather than 0, so a count of 0 that was really read is still shown.
    if (glyphCount >= 0)
        line(text, QStringLiteral("字形数"), QString::number(glyphCount));
    if (unitsPerEm >= 0)
        line(text, QStringLiteral("每 em 单位数"), QString::number(unitsPerEm));
    if (hasHhea)
        line(text, QStringLiteral("上升/下降（hhea）"), QStringLiteral("%1 / %2").arg(hhea.ascender).arg(hhea.descender));
    if (hasOs2) {
        line(text, QStringLiteral("上升/下降（OS/2 排版）"), QStringLiteral("%1 / %2").arg(os2.typoAscender).arg(os2.typoDescender));
        line(text, QStringLiteral("上升/下降（Windows）"), QStringLiteral("%1 / %2").arg(os2.winAscent).arg(os2.winDescent));
    }
    // Says that there are no colour glyphs only if the face opened; otherwise the tables were not
    // looked at.
    if (opened)
        line(text, QStringLiteral("彩色字形"), colour ? QStringLiteral("有（%1）").arg(colourTables.join(QStringLiteral("、"))) : QStringLiteral("无"));
    line(text, QStringLiteral("OpenType 特性"), features.join(QStringLiteral(" ")));
    for (const VariationAxis &axis : axes)
        line(text, QStringLiteral("可变轴 ") + axis.tag,
             QStringLiteral("%1 – %2，默认 %3").arg(number(axis.minimum), number(axis.maximum), number(axis.defaultValue)));
    for (const QString &problem : problems)
        line(text, QStringLiteral("未能读出"), problem);
    return text;
}

// Takes its lines from fields(), so a line added there reaches the clipboard as well. The block
// list follows only if coverage could be worked out.
QString FontInfo::plainText() const
{
    QString text;
    for (const Field &field : fields())
        text += field.label + QStringLiteral("：") + field.value + QLatin1Char('\n');
    if (!blocks.isEmpty()) {
        text += QStringLiteral("按区块的覆盖（字形数/已分配码位数）：\n");
        for (const BlockCoverage &block : blocks)
            text += QStringLiteral("  %1 %2–%3：%4/%5\n")
                        .arg(block.name, unicode::codePointText(block.first), unicode::codePointText(block.last))
                        .arg(block.glyphs)
                        .arg(block.assigned);
    }
    return text;
}

} // namespace lettrino::fontinfo
