/*
 * Stores a grid of code points with a heading row 0 and heading column 0, and shows views only the
 * inner cells, so grid cell (row, col) is model index (row - 1, col - 1). Setters write to the
 * store at once and queue a single notification. notifyChanges() later compares the store with the
 * copy views were last told of, and signals the bounding range of the differences. A change of
 * size goes through a model reset instead, and glyph drawing and alignment signal directly.
 */
#include "chargridmodel.h"

#include "glyphbounds.h"

#include "charmap/characters/characterdetails.h"
#include "charmap/unicode/unicodedata.h"
#include "common/failure.h"

#include <algorithm>

namespace lettrino {

namespace {

// The UTF-16 form of a cell's code point; empty for an empty cell.
QString textOf(std::int32_t codePoint)
{
    // Empty cells hold -1, which no code point can equal.
    if (codePoint < 0)
        return QString();
    const char32_t cp = char32_t(codePoint);
    if (!QChar::requiresSurrogates(cp))
        return QString(QChar(char16_t(cp)));
    // U+1F600, for example, becomes the pair D83D DE00.
    const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
    return QString(pair, 2);
}

// Invisible characters get their code point as the accessible name, so that a screen
// reader says something for a control or space cell.
QString accessibleName(std::int32_t codePoint, const CharacterDetails &details)
{
    if (unicode::isGraphic(details.codePoint))
        return textOf(codePoint);
    return details.codePointText;
}

} // namespace

CharGridModel::CharGridModel(const CellCoverage &coverage, QObject *parent)
    : QAbstractTableModel(parent), m_coverage(coverage)
{ }

int CharGridModel::headingSlot(std::int32_t row, std::int32_t col, std::int32_t cols)
{
    // Headings lie in one array: row 0 first, then the rest of column 0. With 17 columns, (0, 5)
    // is slot 5, (1, 0) is slot 17 and (2, 0) is slot 18, so rows + cols - 1 slots are enough. For
    // rows past 0 the column is ignored.
    return row == 0 ? col : cols - 1 + row;
}

void CharGridModel::resize(std::int32_t rows, std::int32_t cols)
{
    // The fixed heading row and column always exist.
    if (rows < 1 || cols < 1 || rows > 4096 || cols > 4096)
        throw Failure("表格的行数或列数无效");
    if (rows == m_rows && cols == m_cols)
        return;

    // The upper bound of 4096 each way keeps this product at 16,777,216 or less, well within an
    // int. The new arrays are filled before the reset begins, while the old sizes are still needed
    // to read the old ones.
    QVector<std::int32_t> codePoints(rows * cols, -1);
    QVector<QString> headings(rows + cols - 1);
    for (std::int32_t r = 1; r < std::min(rows, m_rows); ++r) {
        // Cells keep their row and column but not their array position: going from 17 to 33
        // columns, cell (2, 3) moves from 2 * 17 + 3 = 37 to 2 * 33 + 3 = 69.
        for (std::int32_t c = 1; c < std::min(cols, m_cols); ++c)
            codePoints[r * cols + c] = m_codePoints[r * m_cols + c];
    }
    for (std::int32_t c = 0; c < std::min(cols, m_cols); ++c)
        headings[headingSlot(0, c, cols)] = m_headings[headingSlot(0, c, m_cols)];
    for (std::int32_t r = 1; r < std::min(rows, m_rows); ++r)
        headings[headingSlot(r, 0, cols)] = m_headings[headingSlot(r, 0, m_cols)];

    beginResetModel();
    m_rows = rows;
    m_cols = cols;
    m_codePoints = std::move(codePoints);
    m_headings = std::move(headings);
    // The reset tells views of everything.
    m_notifiedCodePoints = m_codePoints;
    // A notification still queued from before the resize then finds no difference and emits
    // nothing.
    m_notifiedHeadings = m_headings;
    // Drawing states are not carried over, so setGlyphDrawing() has to be called again after a
    // change of size.
    m_drawing.fill(GlyphDrawing::Text, rows * cols);
    endResetModel();
}

void CharGridModel::setGridRows(std::int32_t rows)
{
    // A dimension not yet set counts as 1, so rows and columns can be set in either order.
    resize(rows, m_cols < 1 ? 1 : m_cols);
}

void CharGridModel::setGridCols(std::int32_t cols)
{
    resize(m_rows < 1 ? 1 : m_rows, cols);
}

void CharGridModel::checkCell(std::int32_t row, std::int32_t col) const
{
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw Failure("表格下标越界");
}

QString CharGridModel::cell(std::int32_t row, std::int32_t col) const
{
    checkCell(row, col);
    if (row == 0 || col == 0)
        return m_headings[headingSlot(row, col, m_cols)];
    return textOf(m_codePoints[row * m_cols + col]);
}

std::optional<char32_t> CharGridModel::codePoint(std::int32_t row, std::int32_t col) const
{
    checkCell(row, col);
    // Heading positions exist in this array too but stay at -1, because setCodePoint() refuses
    // them; asking for one gives nothing.
    const std::int32_t cp = m_codePoints[row * m_cols + col];
    if (cp < 0)
        return std::nullopt;
    return char32_t(cp);
}

void CharGridModel::setHeading(std::int32_t row, std::int32_t col, const QString &text)
{
    checkCell(row, col);
    if (row != 0 && col != 0)
        throw Failure("字符格只接受码位");
    QString &slot = m_headings[headingSlot(row, col, m_cols)];
    if (slot == text)
        return;
    slot = text;
    postNotification();
}

void CharGridModel::setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint)
{
    checkCell(row, col);
    if (row == 0 || col == 0)
        throw Failure("标题格只接受文字");
    // This check keeps stored values from 0 to 0x10FFFF, so the signed cast below cannot collide
    // with the -1 of an empty cell and textOf() always has a valid UTF-16 form to make.
    if (codePoint > QChar::LastValidCodePoint || QChar::isSurrogate(codePoint))
        throw Failure("这个值不是 Unicode 字符的码位");
    std::int32_t &slot = m_codePoints[row * m_cols + col];
    if (slot == std::int32_t(codePoint))
        return;
    slot = std::int32_t(codePoint);
    postNotification();
}

void CharGridModel::clearCells()
{
    // Clearing and refilling before the event loop runs costs views only the net difference: a
    // cell given its old value again is not reported.
    m_codePoints.fill(-1);
    for (QString &text : m_headings)
        text.clear();
    postNotification();
}

void CharGridModel::postNotification()
{
    // One queued call covers any number of changes: filling 256 cells in a loop posts once. Until
    // it runs, data() already returns the new values.
    if (m_notificationPosted)
        return;
    m_notificationPosted = true;
    // A queued call runs before the paint that a change schedules: update requests are
    // posted at low priority.
    QMetaObject::invokeMethod(this, &CharGridModel::notifyChanges, Qt::QueuedConnection);
}

void CharGridModel::notifyChanges()
{
    // Lowered before any signal, so a change made by a connected slot can queue another round.
    m_notificationPosted = false;
    // The bounds start inside out; bottom stays -1 when no cell differs, which is the test for
    // emitting.
    int top = m_rows, left = m_cols, bottom = -1, right = -1;
    for (int row = 1; row < m_rows; ++row) {
        for (int col = 1; col < m_cols; ++col) {
            const int at = row * m_cols + col;
            if (m_codePoints[at] == m_notifiedCodePoints[at])
                continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
    }
    // The copies are brought up to date before the signals go out, so a change made in response is
    // compared with what this round reports.
    m_notifiedCodePoints = m_codePoints;
    // Heading sections are numbered from 0 for grid column or row 1; the corner cell has none.
    int firstColumnHeading = m_cols, lastColumnHeading = -1;
    for (int col = 1; col < m_cols; ++col) {
        const int slot = headingSlot(0, col, m_cols);
        if (m_headings[slot] == m_notifiedHeadings[slot])
            continue;
        firstColumnHeading = std::min(firstColumnHeading, col);
        lastColumnHeading = col;
    }
    int firstRowHeading = m_rows, lastRowHeading = -1;
    for (int row = 1; row < m_rows; ++row) {
        const int slot = headingSlot(row, 0, m_cols);
        if (m_headings[slot] == m_notifiedHeadings[slot])
            continue;
        firstRowHeading = std::min(firstRowHeading, row);
        lastRowHeading = row;
    }
    m_notifiedHeadings = m_headings;
    // One rectangle covers all changed cells, with unchanged ones between them. Changes at (2, 5)
    // and (4, 3) span rows 2 to 4 and columns 3 to 5, sent as model indexes (1, 2) to (3, 4).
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
    // With only headings there is no inner cell to name in the signal.
    if (m_rows > 1 && m_cols > 1)
        emit dataChanged(index(0, 0), index(m_rows - 2, m_cols - 2), {Qt::TextAlignmentRole});
}

void CharGridModel::setGlyphDrawing(const QVector<GlyphDrawing> &drawing)
{
    // The list is laid out like the code points, rows * cols long with the heading positions
    // included, though those are not compared.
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
    // Only the roles derived from the drawing state are named; the characters themselves have not
    // changed.
    if (bottom >= 0)
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1),
                         {ClippedGlyphRole, OutlineGlyphRole, Qt::ToolTipRole,
                          Qt::AccessibleDescriptionRole});
}

int CharGridModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent gives 0, as table models must.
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
    // The added ones skip the heading row and column: with 17 columns, model index (0, 0) is
    // position 1 * 17 + 1 = 18.
    const int at = (index.row() + 1) * m_cols + index.column() + 1;
    const std::int32_t cp = m_codePoints[at];
    switch (role) {
    case Qt::DisplayRole:
        return textOf(cp);
    case CodePointRole:
        return cp < 0 ? QVariant() : QVariant(uint(cp));
    case Qt::AccessibleTextRole:
        if (cp < 0)
            return QString();
        return accessibleName(cp, CharacterDetails::of(char32_t(cp), m_coverage));
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
    {
        if (cp < 0)
            return QString();
        const QString description
            = CharacterDetails::of(char32_t(cp), m_coverage).accessibleDescription();
        // A glyph not drawn as plain text gets the reason on a second line, in both the tooltip
        // and the accessible description.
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
        // True for Clipped as well as Outline: both are painted as outlines, and ClippedGlyphRole
        // tells them apart.
        return m_drawing[at] != GlyphDrawing::Text;
    case UnassignedRole:
        // The sign is tested first, so an empty cell does not count as unassigned. Noncharacters
        // such as U+FFFE do.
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
    // Section 0 is grid row or column 1, so the last valid section is one less than the size minus
    // one; later sections get an empty value, not an exception.
    if (row >= m_rows || col >= m_cols)
        return {};
    return m_headings[headingSlot(row, col, m_cols)];
}

} // namespace lettrino
