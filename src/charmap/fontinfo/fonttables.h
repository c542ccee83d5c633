#pragma once

// What a font's own tables say about it, read from their bytes. Every reader checks each
// offset against the table's length, so a damaged or hostile table gives fewer facts, never
// a crash or a long loop.

#include "charmap/characters/cmaptable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace lettrino::fontinfo {

// One record of the `name` table, decoded.
struct NameRecord {
    quint16 platform = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    QString text;
};

// The name IDs the dialog shows.
enum NameId : quint16 {
    kCopyright = 0,
    kFamily = 1,
    kSubfamily = 2,
    kFullName = 4,
    kVersion = 5,
    kPostScriptName = 6,
    kTrademark = 7,
    kManufacturer = 8,
    kDesigner = 9,
    kDescription = 10,
    kVendorUrl = 11,
    kDesignerUrl = 12,
    kLicence = 13,
    kLicenceUrl = 14,
    kTypographicFamily = 16,
    kTypographicSubfamily = 17,
};

// The language a name is wanted in.
enum class NameLanguage { English, SimplifiedChinese, TraditionalChinese };

QList<NameRecord> readNameTable(const QByteArray &table);

// The record for nameId in that language, or empty. English also takes the Macintosh
// Roman and Unicode-platform records, which carry no language of their own.
QString pickName(const QList<NameRecord> &records, quint16 nameId, NameLanguage language);

struct Os2Facts {
    quint16 fsType = 0;
    QString vendorId; // achVendID, trailing spaces dropped
    qint16 typoAscender = 0;
    qint16 typoDescender = 0;
    quint16 winAscent = 0;
    quint16 winDescent = 0;
};
std::optional<Os2Facts> readOs2(const QByteArray &table);

struct HeadFacts {
    quint16 unitsPerEm = 0;
    double fontRevision = 0;
};
std::optional<HeadFacts> readHead(const QByteArray &table);

struct HheaFacts {
    qint16 ascender = 0;
    qint16 descender = 0;
};
std::optional<HheaFacts> readHhea(const QByteArray &table);

std::optional<quint16> readGlyphCount(const QByteArray &maxp);

struct VariationAxis {
    QString tag;
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
};
std::optional<QList<VariationAxis>> readAxes(const QByteArray &fvar);

// The feature tags of a GSUB or GPOS table, each once, in the table's order.
std::optional<QStringList> readFeatureTags(const QByteArray &layoutTable);

// The character map's reader lives with the grid's coverage, which asks it too.
using lettrino::CodePointRanges;
using lettrino::countInRange;
using lettrino::rangesContain;
using lettrino::readCmap;

// The embedding rights of an OS/2 fsType, in plain Chinese: the licence level first
// ("可安装", "可编辑", "仅可预览和打印", "受限：不得嵌入"), then the further bits.
QStringList embeddingRights(quint16 fsType);

} // namespace lettrino::fontinfo
