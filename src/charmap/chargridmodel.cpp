#include "chargridmodel.h"

#include "glyphbounds.h"

#include "charmap/characters/characterdetails.h"
#include "charmap/unicode/unicodedata.h"
#include "common/failure.h"

#include <algorithm>

namespace lettrino {

namespace {

// The code point whose UTF-16 form the text is, or -1.
std::int32_t codePointOf(const QString &text)
{
    if (text.size() == 1 && !text.front().isSurrogate())
        return text.front().unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return std::int32_t(QChar::surrogateToUcs4(text[0], text[1]));
    return -1;
}

// Invisible characters get their code point as the accessible name, so that a screen
// reader says something for a control or space cell.
QString accessibleName(const QString &text, const CharacterDetails &details)
{
    if (unicode::isGraphic(details.codePoint))
        return text;
    return details.codePointText;
}

} // namespace

CharGridModel::CharGridModel(const CellCoverage &coverage, QObject *parent)
    : QAbstractTableModel(parent), m_coverage(coverage)
{ }

void CharGridModel::resize(std::int32_t rows, std::int32_t cols)
{
    // The fixed heading row and column always exist.
    if (rows < 1 || cols < 1 || rows > 4096 || cols > 4096)
        throw Failure("表格的行数或列数无效");
    if (rows == m_rows && cols == m_cols)
        return;

    QVector<QString> cells(rows * cols);
    QVector<std::int32_t> codePoints(rows * cols, -1);
    for (std::int32_t r = 0; r < std::min(rows, m_rows); ++r) {
        for (std::int32_t c = 0; c < std::min(cols, m_cols); ++c) {
            cells[r * cols + c] = m_cells[r * m_cols + c];
            codePoints[r * cols + c] = m_codePoints[r * m_cols + c];
        }
    }

    beginResetModel();
    m_rows = rows;
    m_cols = cols;
    m_cells = std::move(cells);
    m_codePoints = std::move(codePoints);
    // The reset tells views of every text.
    m_notified = m_cells;
    m_drawing.fill(GlyphDrawing::Text, rows * cols);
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

std::optional<char32_t> CharGridModel::codePoint(std::int32_t row, std::int32_t col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw Failure("表格下标越界");
    const std::int32_t cp = m_codePoints[row * m_cols + col];
    if (cp < 0)
        return std::nullopt;
    return char32_t(cp);
}

void CharGridModel::setCell(std::int32_t row, std::int32_t col, const QString &text)
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw Failure("表格下标越界");
    QString &slot = m_cells[row * m_cols + col];
    if (slot == text)
        return;
    slot = text;
    m_codePoints[row * m_cols + col] = codePointOf(text);
    postNotification();
}

void CharGridModel::clearCells()
{
    for (QString &text : m_cells)
        text.clear();
    m_codePoints.fill(-1);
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

void CharGridModel::setGlyphDrawing(const QVector<GlyphDrawing> &drawing)
{
    if (drawing.size() != m_drawing.size())
        throw Failure("表格下标越界");
    int top = m_rows, left = m_cols, bottom = -1, right = -1;
    for (int row = 1; row < m_rows; ++row) {
        for (int col = 1; col < m_cols; ++col) {
            const int at = row * m_cols + col;
            if (drawing[at] == m_drawing[at])
                continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
    }
    m_drawing = drawing;
    if (bottom >= 0)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1),
                         {ClippedGlyphRole, OutlineGlyphRole, Qt::ToolTipRole,
                          Qt::AccessibleDescriptionRole});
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
    const std::int32_t cp = m_codePoints[at];
    switch (role) {
    case Qt::DisplayRole:
        return m_cells[at];
    case CodePointRole:
        return cp < 0 ? QVariant() : QVariant(uint(cp));
    case Qt::AccessibleTextRole:
        if (cp < 0)
            return m_cells[at];
        return accessibleName(m_cells[at], CharacterDetails::of(char32_t(cp), m_coverage));
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
    {
        if (cp < 0)
            return QString();
        const QString description
            = CharacterDetails::of(char32_t(cp), m_coverage).accessibleDescription();
        switch (m_drawing[at]) {
        case GlyphDrawing::Clipped:
            return description + QLatin1Char('\n') + GlyphBounds::cellReason();
        case GlyphDrawing::Outline:
            return description + QLatin1Char('\n') + GlyphBounds::systemCutReason();
        case GlyphDrawing::Text:
            break;
        }
        return description;
    }
    case ClippedGlyphRole:
        return m_drawing[at] == GlyphDrawing::Clipped;
    case OutlineGlyphRole:
        return m_drawing[at] != GlyphDrawing::Text;
    case UnassignedRole:
        return cp >= 0
            && (unicode::isUnassigned(char32_t(cp)) || unicode::isNoncharacter(char32_t(cp)));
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
