/*
 * Decodes big-endian integers, 16.16 fractions and four-byte tags at byte offsets in a font table.
 * Those reads ask has() first, while data() hands out a bare pointer, so its caller must have
 * checked the range. The reader keeps a reference to the byte array, which has to outlive it.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <optional>

namespace lettrino {

// Bounds-checked big-endian reads from one font table; a read past the end yields nothing,
// so a damaged or hostile table gives fewer facts, never a read outside it.
class TableReader
{
public:
    explicit TableReader(const QByteArray &table) : m_table(table) { }

    qsizetype size() const { return m_table.size(); }
    bool has(qint64 offset, qint64 length) const
    {
        // The sum is taken in 64 bits, so two values read from 32-bit fields cannot wrap round. In
        // a 10-byte table u16(8) passes, as 8 + 2 = 10, and u16(9) fails.
        return offset >= 0 && length >= 0 && offset + length <= m_table.size();
    }
    std::optional<quint16> u16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromBigEndian<quint16>(m_table.constData() + offset);
    }
    std::optional<qint16> s16(qint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromBigEndian<qint16>(m_table.constData() + offset);
    }
    std::optional<quint32> u32(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromBigEndian<quint32>(m_table.constData() + offset);
    }
    // A 16.16 fixed-point number.
    std::optional<double> fixed(qint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        // Read as signed: the bytes FF FF 80 00 give -32768 / 65536 = -0.5.
        return qFromBigEndian<qint32>(m_table.constData() + offset) / 65536.0;
    }
    QString tag(qint64 offset) const
    {
        if (!has(offset, 4))
            return {};
        QString text = QString::fromLatin1(m_table.constData() + offset, 4);
        for (QChar &c : text) {
            // Bytes outside printable ASCII become '?', so a tag that could be read keeps its four
            // characters.
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                c = QLatin1Char('?');
        }
        return text;
    }
    const char *data(qint64 offset) const { return m_table.constData() + offset; }

private:
    const QByteArray &m_table;
};

} // namespace lettrino
