#include "chargridmodel.h"

#include "glyphbounds.h"

#include "common/failure.h"

#include <algorithm>

namespace lettrino {

namespace {

// Invisible characters get their code point as the accessible name, so that a screen
// reader says something for a control or space cell.
QString accessibleName(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() != 1)
        return text;
    const char32_t cp = ucs4.first();
    const QString code = QStringLiteral("U+%1").arg(cp, 4, 16, QLatin1Char('0')).toUpper();
    if (QChar::isPrint(cp) && !QChar::isSpace(cp))
        return text;
    return code;
}

QString codePointDescription(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() != 1)
        return {};
    return QStringLiteral("U+%1").arg(ucs4.first(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

CharGridModel::CharGridModel(QObject *parent) : QAbstractTableModel(parent) { }

void CharGridModel::resize(std::int32_t rows, std::int32_t cols)
{
    // The fixed heading row and column always exist.
    if (rows < 1 || cols < 1 || rows > 4096 || cols > 4096)
        throw Failure("表格的行数或列数无效");
    if (rows == m_rows && cols == m_cols)
        return;

    QVector<QString> cells(rows * cols);
    for (std::int32_t r = 0; r < std::min(rows, m_rows); ++r)
        for (std::int32_t c = 0; c < std::min(cols, m_cols); ++c)
            cells[r * cols + c] = m_cells[r * m_cols + c];

    beginResetModel();
    m_rows = rows;
    m_cols = cols;
    m_cells = std::move(cells);
    // The reset tells views of every text.
    m_notified = m_cells;
    m_clipped.fill(false, rows * cols);
    endResetModel();
}

void CharGridModel::setGridRows(std::int32_t rows)
{
    resize(rows, m_cols < 1 ? 1 : m_cols);
}

void CharGridModel::setGridCols(std::int32_t cols)
{
    resize(m_rows < 1 ? 1 : m_rows, cols);
}

QString CharGridModel::cell(std::int32_t row, std::int32_t col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw Failure("表格下标越界");
    return m_cells[row * m_cols + col];
}

void CharGridModel::setCell(std::int32_t row, std::int32_t col, const QString &text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw Failure("表格下标越界");
    QString &slot = m_cells[row * m_cols + col];
    if (slot == text)
        return;
    slot = text;
    postNotification();
}

void CharGridModel::clearCells()
{
    for (QString &text : m_cells)
        text.clear();
    postNotification();
}

void CharGridModel::postNotification()
{
    if (m_notificationPosted)
        return;
    m_notificationPosted = true;
    // A queued call runs before the paint that a change schedules: update requests are
    // posted at low priority.
    QMetaObject::invokeMethod(this, &CharGridModel::notifyChanges, Qt::QueuedConnection);
}

void CharGridModel::notifyChanges()
{
    m_notificationPosted = false;
    int top = m_rows, left = m_cols, bottom = -1, right = -1;
    int firstColumnHeading = m_cols, lastColumnHeading = -1;
    int firstRowHeading = m_rows, lastRowHeading = -1;
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < m_cols; ++col) {
            const int at = row * m_cols + col;
            if (m_cells[at] == m_notified[at])
                continue;
            m_notified[at] = m_cells[at];
            if (row > 0 && col > 0) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, col);
                right = std::max(right, col);
            } else if (row == 0 && col > 0) {
                firstColumnHeading = std::min(firstColumnHeading, col);
                lastColumnHeading = std::max(lastColumnHeading, col);
            } else if (col == 0 && row > 0) {
                firstRowHeading = std::min(firstRowHeading, row);
                lastRowHeading = std::max(lastRowHeading, row);
            }
        }
    }
    if (bottom >= 0)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
    if (lastColumnHeading >= 0)
        emit headerDataChanged(Qt::Horizontal, firstColumnHeading - 1, lastColumnHeading - 1);
    if (lastRowHeading >= 0)
        emit headerDataChanged(Qt::Vertical, firstRowHeading - 1, lastRowHeading - 1);
}

void CharGridModel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    if (m_rows > 1 && m_cols > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::TextAlignmentRole});
}

void CharGridModel::setClippedCells(const QVector<bool> &clipped)
{
    if (clipped.size() != m_clipped.size())
        throw Failure("表格下标越界");
    int top = m_rows, left = m_cols, bottom = -1, right = -1;
    for (int row = 1; row < m_rows; ++row) {
        for (int col = 1; col < m_cols; ++col) {
            const int at = row * m_cols + col;
            if (clipped[at] == m_clipped[at])
                continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
    }
    m_clipped = clipped;
    if (bottom >= 0)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1),
                         {ClippedGlyphRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

int CharGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_rows - 1);
}

int CharGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - 1);
}

QVariant CharGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int at = (index.row() + 1) * m_cols + index.column() + 1;
    const QString &text = m_cells[at];
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::AccessibleTextRole:
        return accessibleName(text);
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        if (m_clipped[at])
            return codePointDescription(text) + QLatin1Char('\n') + GlyphBounds::cellReason();
        return codePointDescription(text);
    case ClippedGlyphRole:
        return bool(m_clipped[at]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignment);
    default:
        return {};
    }
}

QVariant CharGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const std::int32_t row = orientation == Qt::Horizontal ? 0 : section + 1;
    const std::int32_t col = orientation == Qt::Horizontal ? section + 1 : 0;
    if (row >= m_rows || col >= m_cols)
        return {};
    return m_cells[row * m_cols + col];
}

} // namespace lettrino
