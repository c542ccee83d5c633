#include "fontviewwindow.h"

#include "charcelldelegate.h"
#include "chargridmodel.h"
#include "glyphbounds.h"
#include "headersections.h"

#include "charmap/characters/characterdetailspopup.h"
#include "charmap/pagemodel.h"
#include "charmap/unicode/hanzi.h"
#include "charmap/unicode/unicodedata.h"
#include "common/checked.h"
#include "common/failure.h"
#include "common/installedface.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lettrino {

namespace {

constexpr int kCreatedLines = 17;
constexpr int kCellPaddingPixels = 6;
// A slice of drawing ahead stops after this long, so that input waits no longer.
constexpr qint64 kPrefetchSliceNs = 2'000'000;

// The grid's alignment codes: 0-2 left, 3-5 centred, 6-8 right, each as top, middle,
// bottom; 4 centres both ways.
Qt::Alignment toQtAlignment(std::int16_t code)
{
    switch (code) {
    case 0:
        return Qt::AlignLeft | Qt::AlignTop;
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 2:
        return Qt::AlignLeft | Qt::AlignBottom;
    case 3:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 4:
        return Qt::AlignCenter;
    case 5:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case 6:
        return Qt::AlignRight | Qt::AlignTop;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 8:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QFont headingFont()
{
    return designedFont(QStringLiteral("Tahoma"), 9);
}

// The grid font as created: FontName() reports "Tahoma" 9, and the face drawn is the one
// installed for it. Cells are drawn in the face alone.
QFont createdFont(const QString &faceName, float points)
{
    QFont font(installedFace(faceName));
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

constexpr float kCreatedPoints = 9.0f;

} // namespace

FontViewWindow::FontViewWindow(QWidget *parent)
    : QTableView(parent),
      // The created font's coverage from the start: a coverage of any other font would be
      // replaced before anything reads it, after opening that font for nothing.
      m_coverage(createdFont(QStringLiteral("Tahoma"), kCreatedPoints)),
      m_model(new CharGridModel(m_coverage, this)),
      m_popup(new CharacterDetailsPopup(this)),
      m_goToAction(new QAction(QStringLiteral("转到字符(&G)..."), this)),
      m_nextCoveredAction(new QAction(QStringLiteral("下一个有字形的页(&N)"), this)),
      m_previousCoveredAction(new QAction(QStringLiteral("上一个有字形的页(&P)"), this)),
      m_goToBlockAction(new QAction(QStringLiteral("转到区块(&B)..."), this)),
      m_copyCharacterAction(new QAction(QStringLiteral("复制字符"), this)),
      m_copyCodePointAction(new QAction(QStringLiteral("复制码位"), this)),
      m_font(createdFont(QStringLiteral("Tahoma"), kCreatedPoints)),
      m_faceName(QStringLiteral("Tahoma")),
      m_fontSize(kCreatedPoints),
      m_prefetchTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("FontViewWindow"));
    setAccessibleName(QStringLiteral("字符表"));

    m_model->setGridRows(kCreatedLines);
    m_model->setGridCols(kCreatedLines);
    m_colWidths.fill(-1, kCreatedLines);
    setModel(m_model);
    setItemDelegate(new CharCellDelegate(m_coverage, this));

    // Tab leaves the grid for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // paintEvent() draws the grid lines as one-pixel fills; the view's own lines go through
    // the line rasteriser pixel by pixel, a fifth of the time of a page step. The view
    // still leaves its one-pixel gap for them.
    setGridStyle(Qt::NoPen);
    // The headings stay legible whatever the chosen font has.
    horizontalHeader()->setFont(headingFont());
    verticalHeader()->setFont(headingFont());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    drawHeaderSectionsOnce(horizontalHeader());
    drawHeaderSectionsOnce(verticalHeader());

    // Moving from cell to cell moves the details along once they are shown.
    viewport()->setMouseTracking(true);

    m_goToAction->setObjectName(QStringLiteral("goToCharacterAction"));
    m_goToAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_goToAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_goToAction);
    connect(m_goToAction, &QAction::triggered, this, &FontViewWindow::goToCharacterRequested);
    const auto windowAction = [this](QAction *action, const char *name, QKeySequence keys,
                                     void (FontViewWindow::*request)()) {
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, request);
    };
    windowAction(m_nextCoveredAction, "nextCoveredPageAction",
                 QKeySequence(Qt::CTRL | Qt::Key_PageDown), &FontViewWindow::nextCoveredPageRequested);
    windowAction(m_previousCoveredAction, "previousCoveredPageAction",
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                 &FontViewWindow::previousCoveredPageRequested);
    windowAction(m_goToBlockAction, "goToBlockAction",
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), &FontViewWindow::goToBlockRequested);
    connect(m_popup, &CharacterDetailsPopup::codePointActivated, this,
            &FontViewWindow::codePointRequested);
    connect(m_popup, &CharacterDetailsPopup::fontsWithCharacterRequested, this,
            &FontViewWindow::fontsWithCharacterRequested);
    m_copyCharacterAction->setObjectName(QStringLiteral("copyCharacterAction"));
    connect(m_copyCharacterAction, &QAction::triggered, this, &FontViewWindow::copyCharacter);
    m_copyCodePointAction->setObjectName(QStringLiteral("copyCodePointAction"));
    connect(m_copyCodePointAction, &QAction::triggered, this, &FontViewWindow::copyCodePoint);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const std::optional<char32_t> cp = codePointAt(index))
            emit characterDoubleClicked(*cp);
    });

    // A change of the row or column count rebuilds the header sections.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });

    // A zero interval: each slice runs once the events waiting have been handled.
    m_prefetchTimer->setInterval(0);
    connect(m_prefetchTimer, &QTimer::timeout, this, &FontViewWindow::prefetchSlice);

    m_geometry.attach(this);
    showAppliedFont();
}

void FontViewWindow::paintEvent(QPaintEvent *event)
{
    // Nothing is drawn from a font file written to since the font was chosen: the cells
    // stay empty and the grid says why.
    checkFace();
    // The view draws all cells of one part of the region, then its lines; kept that way so
    // that a glyph reaching out of its cell lies under the lines exactly as before.
    for (const QRect &dirty : event->region()) {
        QPaintEvent part(dirty);
        QTableView::paintEvent(&part);
        QPainter painter(viewport());
        paintGridLines(painter, dirty);
    }
    if (!m_coverage.faceProblem().isEmpty()) {
        // In the middle of the (empty) cells, on the base colour across the lines.
        const QRect cells = viewport()->rect().intersected(
            QRect(0, 0, horizontalHeader()->length(), verticalHeader()->length()));
        // Merging set outright: the painter fills what the font leaves unset from the
        // grid's, whose font takes no glyphs from other fonts.
        QFont font = headingFont();
        font.setStyleStrategy(QFont::PreferDefault);
        QPainter painter(viewport());
        painter.setFont(font);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        const QRect text = painter.boundingRect(cells.adjusted(12, 12, -12, -12), flags,
                                                m_coverage.faceProblem());
        painter.fillRect(text.adjusted(-6, -4, 6, 4), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(text, flags, m_coverage.faceProblem());
    }
    schedulePrefetch();
}

void FontViewWindow::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                 const QList<int> &roles)
{
    if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
        fitRowHeights();
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // For a range the view repaints its whole viewport, most of which lies beyond the
    // cells; repaint only the cells, as one change per cell would. The grid has no editors
    // and does not size itself to its contents, so the view's other work for a change is
    // the screen reader's notice.
    if (isVisible())
        viewport()->update(visualRect(topLeft).united(visualRect(bottomRight)));
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

bool FontViewWindow::checkFace()
{
    const bool wasFine = m_coverage.faceProblem().isEmpty();
    if (m_coverage.checkFace())
        return true;
    // The window hears of it once, after the event that found it.
    if (wasFine) {
        QMetaObject::invokeMethod(this, [this] {
            setAccessibleDescription(m_coverage.faceProblem());
            emit fontApplied();
        }, Qt::QueuedConnection);
    }
    return false;
}

// The lines that the view draws with a one-pixel pen, at the same places: the last pixel
// row of every row and the last pixel column of every column (the first one right to
// left), across the dirty part of the cell area.
void FontViewWindow::paintGridLines(QPainter &painter, QRect dirty) const
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *cols = horizontalHeader();
    if (rows->count() == 0 || cols->count() == 0)
        return;
    const bool rightToLeft = isRightToLeft();
    const int cellsRight = cols->length() - cols->offset() - (rightToLeft ? 0 : 1);
    const int cellsBottom = rows->length() - rows->offset() - 1;
    dirty.setBottom(std::min(dirty.bottom(), cellsBottom));
    if (rightToLeft)
        dirty.setLeft(std::max(dirty.left(), viewport()->width() - cellsRight));
    else
        dirty.setRight(std::min(dirty.right(), cellsRight));
    if (!dirty.isValid())
        return;

    int left = cols->visualIndexAt(dirty.left());
    int right = cols->visualIndexAt(dirty.right());
    if (rightToLeft)
        std::swap(left, right);
    if (left == -1)
        left = 0;
    if (right == -1)
        right = cols->count() - 1;
    const int top = rows->visualIndexAt(dirty.top());
    int bottom = rows->visualIndexAt(dirty.bottom());
    if (bottom == -1)
        bottom = rows->count() - 1;
    if (top == -1 || top > bottom)
        return;

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    for (int visual = top; visual <= bottom; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row))
            continue;
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), color);
    }
    for (int visual = left; visual <= right; ++visual) {
        const int col = cols->logicalIndex(visual);
        if (cols->isSectionHidden(col))
            continue;
        int x = columnViewportPosition(col);
        if (!rightToLeft)
            x += columnWidth(col) - 1;
        painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
    }
}

void FontViewWindow::setTwipsRect(const TwipsRect &rect)
{
    m_geometry.setRect(rect);
    // Also how the window re-applies the grid on a screen of another resolution.
    applyColumnWidths();
}

void FontViewWindow::Clear()
{
    // Every rebuild of a page starts here: the details shown belong to the old page.
    hideDetails();
    m_model->clearCells();
}

std::int32_t FontViewWindow::Rows() const
{
    return m_model->gridRows();
}

void FontViewWindow::setRows(std::int32_t rows)
{
    m_model->setGridRows(rows);
}

std::int32_t FontViewWindow::Cols() const
{
    return m_model->gridCols();
}

void FontViewWindow::setCols(std::int32_t cols)
{
    // A new count resets the model, whose reset applies the widths to the new sections.
    m_model->setGridCols(cols);
    m_colWidths.resize(cols, -1);
}

std::int32_t FontViewWindow::ColWidth(std::int32_t col) const
{
    if (col < 0 || col >= m_model->gridCols())
        throw Failure("表格列号越界");
    return m_colWidths.value(col, -1);
}

void FontViewWindow::setColWidth(std::int32_t col, std::int32_t twips)
{
    if (col < 0 || col >= m_model->gridCols())
        throw Failure("表格列号越界");
    if (twips < 0)
        throw Failure("表格列宽无效");
    // Every page step and every fitting of the columns sets the widths again, mostly
    // unchanged.
    if (m_colWidths[col] == twips)
        return;
    m_colWidths[col] = twips;
    applyColumnWidth(col);
}

void FontViewWindow::applyColumnWidths()
{
    for (int col = 0; col < m_colWidths.size() && col < m_model->gridCols(); ++col)
        applyColumnWidth(col);
}

void FontViewWindow::applyColumnWidth(int col)
{
    if (m_colWidths[col] < 0)
        return;
    const int px = twipsScaleOf(this).toPixelsX(m_colWidths[col]);
    if (col == 0)
        verticalHeader()->setFixedWidth(px);
    else
        setColumnWidth(col - 1, px);
}

void FontViewWindow::setColAlignment(std::int16_t alignment)
{
    m_model->setAlignment(toQtAlignment(alignment));
}

QString FontViewWindow::TextMatrix(std::int32_t row, std::int32_t col) const
{
    return m_model->cell(row, col);
}

void FontViewWindow::setTextMatrix(std::int32_t row, std::int32_t col, const QString &text)
{
    m_model->setHeading(row, col, text);
}

void FontViewWindow::setCodePoint(std::int32_t row, std::int32_t col, char32_t codePoint)
{
    m_model->setCodePoint(row, col, codePoint);
}

void FontViewWindow::setFontSize(double points)
{
    // Checked before the narrowing to float, which would make 1000.0000001 exactly 1000.
    if (!std::isfinite(points) || points <= 0.0 || points > double(kMaxFontPoints))
        throw Failure("字号无效：表格只能显示大于 0 且不超过 1000 磅的字号");
    const auto size = static_cast<float>(points);
    // Applying a font measures every glyph of the page; a style refresh sets every
    // property at once, most of them unchanged.
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    m_font.setPointSizeF(size);
    applyFont();
}

void FontViewWindow::setFontBold(bool on)
{
    if (m_font.bold() == on)
        return;
    m_font.setBold(on);
    applyFont();
}

void FontViewWindow::setFontItalic(bool on)
{
    if (m_font.italic() == on)
        return;
    m_font.setItalic(on);
    applyFont();
}

void FontViewWindow::setFontUnderline(bool on)
{
    if (m_font.underline() == on)
        return;
    m_font.setUnderline(on);
    applyFont();
}

void FontViewWindow::setFontStrikeOut(bool on)
{
    if (m_font.strikeOut() == on)
        return;
    m_font.setStrikeOut(on);
    applyFont();
}

void FontViewWindow::setFontFace(const QString &face)
{
    m_faceName = face;
    m_font.setFamily(face);
    applyFont();
}

void FontViewWindow::setWidth(float twips)
{
    m_geometry.setWidth(checked::toInt32(twips));
}

void FontViewWindow::setHeight(float twips)
{
    m_geometry.setHeight(checked::toInt32(twips));
}

void FontViewWindow::holdFontChanges()
{
    ++m_fontHolds;
}

void FontViewWindow::releaseFontChanges()
{
    if (m_fontHolds == 0 || --m_fontHolds > 0 || !m_fontPending)
        return;
    m_fontPending = false;
    applyFont();
}

void FontViewWindow::applyFont()
{
    if (m_fontHolds > 0) {
        m_fontPending = true;
        return;
    }
    hideDetails();
    // The glyphs drawn ahead were the old font's; the next paint starts again.
    stopPrefetch();
    m_prefetchedPages.clear();
    m_coverage = CellCoverage(m_font);
    showAppliedFont();
}

void FontViewWindow::showAppliedFont()
{
    setAccessibleDescription(m_coverage.faceProblem());
    setFont(m_font);
    fitRowHeights();
    // The heading row keeps the heading font's height.
    horizontalHeader()->setFixedHeight(QFontMetrics(headingFont()).height() + kCellPaddingPixels);
    emit fontApplied();
}

// Rows are the font's line high plus padding, and higher where a glyph of the page reaches
// beyond the line (marks stacked above or below, tall scripts): the cell text is drawn as
// a line centred in its cell, so a glyph that rises o pixels above the ascent needs o more
// on both sides. One pixel more covers the rounding of the line's place and height. The
// ink is read from each character's own glyph in the grid font; text layout's bounds leave
// out glyphs without an advance, which are the marks. A glyph too large for Qt to draw is
// drawn clipped to its cell and leaves the rows alone; one that the system would cut off
// at the line is drawn from its outline, whole.
void FontViewWindow::fitRowHeights()
{
    const std::int32_t cols = m_model->gridCols();
    using GlyphDrawing = CharGridModel::GlyphDrawing;
    QVector<GlyphDrawing> drawing(m_model->gridRows() * cols, GlyphDrawing::Text);
    qreal overshoot = 0;
    for (std::int32_t row = 1; row < m_model->gridRows(); ++row) {
        for (std::int32_t col = 1; col < cols; ++col) {
            if (const std::optional<char32_t> cp = m_model->codePoint(row, col))
                drawing[row * cols + col] = measureCell(*cp, overshoot);
        }
    }
    m_model->setGlyphDrawing(drawing);
    const int padding = std::max(kCellPaddingPixels, int(std::ceil(2 * overshoot)) + 2);
    const int rowHeight = QFontMetrics(m_font).height() + padding;
    // A new height lays the whole view out again; a page step that needs none repaints
    // only its cells.
    if (verticalHeader()->defaultSectionSize() != rowHeight)
        verticalHeader()->setDefaultSectionSize(rowHeight);
}

CharGridModel::GlyphDrawing FontViewWindow::measureCell(char32_t codePoint, qreal &overshoot) const
{
    using GlyphDrawing = CharGridModel::GlyphDrawing;
    // The grid font already has font merging off, so the coverage's raw font is its own.
    const QRawFont &raw = m_coverage.rawFont();
    // What is drawn: a mark on a dotted circle brings the circle's glyph too.
    const QString text = m_coverage.drawnText(codePoint);
    quint32 glyphs[3];
    int count = 3;
    GlyphDrawing drawing = GlyphDrawing::Text;
    if (text.size() > 3
        || !raw.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &count))
        return drawing;
    for (int i = 0; i < count; ++i) {
        const QRectF ink = GlyphBounds::inkOf(raw, glyphs[i]);
        if (!GlyphBounds::drawableByQt(ink, raw.pixelSize())) {
            drawing = GlyphDrawing::Clipped;
            continue;
        }
        if (GlyphBounds::cutBySystem(raw, ink))
            drawing = std::max(drawing, GlyphDrawing::Outline);
        if (ink.height() > 0)
            overshoot = std::max({overshoot, -ink.top() - raw.ascent(), ink.bottom() - raw.descent()});
    }
    return drawing;
}

void FontViewWindow::setPrefetchEnabled(bool on)
{
    m_prefetchEnabled = on;
    if (!on)
        stopPrefetch();
}

void FontViewWindow::stopPrefetch()
{
    m_prefetchTimer->stop();
    m_prefetchFrom.reset();
    m_prefetchQueue.clear();
}

bool FontViewWindow::prefetchPending() const
{
    return m_prefetchTimer->isActive();
}

// Rasterising the glyphs of a page seen for the first time is most of its step: 20 ms
// and more for a page of ideographs in a brush face. Qt 6.4 keeps the glyphs it has drawn
// for the font, so drawing the cells of the pages a step either way once, off screen at
// the places the grid draws them, leaves nothing for PageDown or PageUp but drawing from
// that cache. Jumps elsewhere stay unforeseen; two pages bound the idle work.
void FontViewWindow::schedulePrefetch()
{
    if (!m_prefetchEnabled || !m_coverage.faceProblem().isEmpty())
        return;
    const std::optional<char32_t> first = m_model->gridRows() > 1 && m_model->gridCols() > 1
        ? m_model->codePoint(1, 1)
        : std::nullopt;
    if (!first) {
        stopPrefetch();
        m_prefetchedPages.clear();
        return;
    }
    const char32_t page = *first & ~char32_t(0xFF);
    if (m_prefetchFrom != page) {
        // The pages the window's steps go to, round the ends of the code space and past
        // the surrogates as they do.
        const auto neighbour = [page](PageModel::Step step) {
            return char32_t(PageModel::step(std::int32_t(page), step));
        };
        m_prefetchFrom = page;
        m_prefetchQueue
            = {neighbour(PageModel::Step::PageDown), neighbour(PageModel::Step::PageUp)};
        m_prefetchedPages.clear();
        m_prefetchCell = 0;
    }
    // Also carries on after the grid was hidden in the middle of a page.
    if (!m_prefetchQueue.isEmpty() && !m_prefetchTimer->isActive())
        m_prefetchTimer->start();
}

void FontViewWindow::prefetchSlice()
{
    // Nothing is drawn from a font file written to since the font was chosen.
    if (!m_prefetchFrom || m_prefetchQueue.isEmpty() || !isVisible() || !checkFace()) {
        m_prefetchTimer->stop();
        return;
    }
    const char32_t page = *m_prefetchFrom;
    const int cols = m_model->gridCols() - 1;
    const int cells = (m_model->gridRows() - 1) * cols;
    const auto alignment = m_model->data(m_model->index(0, 0), Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
    QElapsedTimer slice;
    slice.start();
    // The same font, resolution and pixel ratio as the viewport, so that the glyphs land
    // in the cache that the grid draws from, at the same fractions of a pixel.
    const qreal ratio = viewport()->devicePixelRatioF();
    QImage scratch;
    QPainter painter;
    while (!m_prefetchQueue.isEmpty()) {
        if (m_prefetchCell >= cells) {
            m_prefetchedPages.append(m_prefetchQueue.takeFirst());
            m_prefetchCell = 0;
            continue;
        }
        const int row = 1 + m_prefetchCell / cols;
        const int col = 1 + m_prefetchCell % cols;
        ++m_prefetchCell;
        // The other page lays its code points out as this one does.
        const std::optional<char32_t> shown = m_model->codePoint(row, col);
        if (!shown || *shown < page || *shown > page + 0xFF)
            continue;
        const char32_t cp = *shown - page + m_prefetchQueue.first();
        // Missing glyphs all draw glyph 0, drawn already; glyphs drawn from their outlines
        // never reach the cache, and those too large for Qt must never be drawn by it.
        qreal overshoot = 0;
        if (!m_coverage.hasGlyph(cp) || measureCell(cp, overshoot) != CharGridModel::GlyphDrawing::Text)
            continue;
        const QRect cell = visualRect(m_model->index(row - 1, col - 1));
        const QSize pixels = (QSizeF(cell.size()) * ratio).toSize();
        if (scratch.width() < pixels.width() || scratch.height() < pixels.height()) {
            if (painter.isActive())
                painter.end();
            scratch = QImage(pixels.expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);
            scratch.setDevicePixelRatio(ratio);
            scratch.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
            scratch.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
        }
        if (!painter.isActive()) {
            if (!painter.begin(&scratch)) {
                m_prefetchTimer->stop();
                m_prefetchQueue.clear();
                return;
            }
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.setTransform(QTransform::fromTranslate(-cell.left(), -cell.top()));
        painter.drawText(cell, int(alignment) | Qt::TextSingleLine, m_coverage.drawnText(cp));
        if (slice.nsecsElapsed() >= kPrefetchSliceNs)
            return;
    }
    m_prefetchTimer->stop();
}

std::optional<char32_t> FontViewWindow::codePointAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_model)
        return std::nullopt;
    return m_model->codePoint(index.row() + 1, index.column() + 1);
}

std::optional<char32_t> FontViewWindow::currentCodePoint() const
{
    return codePointAt(currentIndex());
}

bool FontViewWindow::selectCodePoint(char32_t codePoint)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int col = 0; col < m_model->columnCount(); ++col) {
            const QModelIndex index = m_model->index(row, col);
            if (codePointAt(index) != codePoint)
                continue;
            setCurrentIndex(index);
            scrollTo(index);
            showDetails(index);
            return true;
        }
    }
    return false;
}

void FontViewWindow::copyCharacter()
{
    if (const std::optional<char32_t> cp = currentCodePoint())
        QGuiApplication::clipboard()->setText(QString::fromUcs4(&*cp, 1));
}

void FontViewWindow::copyCodePoint()
{
    if (const std::optional<char32_t> cp = currentCodePoint())
        QGuiApplication::clipboard()->setText(unicode::codePointText(*cp));
}

void FontViewWindow::showDetails(const QModelIndex &index)
{
    const std::optional<char32_t> cp = codePointAt(index);
    if (!cp || !isVisible()) {
        hideDetails();
        return;
    }
    const QRect cell = visualRect(index);
    const QRect globalCell(viewport()->mapToGlobal(cell.topLeft()), cell.size());
    if (!checkFace() || !detailsGlyphDrawable(*cp)) {
        // The popup would draw the glyph large with Qt's own text drawing; a plain tooltip
        // says the same without the glyph.
        hideDetails();
        QToolTip::showText(globalCell.topRight(), index.data(Qt::ToolTipRole).toString(),
                           viewport(), cell);
        return;
    }
    m_popupIndex = index;
    m_popup->showFor(*cp, m_font, m_coverage, globalCell);
}

bool FontViewWindow::detailsGlyphDrawable(char32_t codePoint) const
{
    // Underline and strike-out, which the popup leaves off, do not change the ink.
    return GlyphBounds::textDrawableByQt(CharacterDetailsPopup::glyphFont(m_font),
                                         m_coverage.drawnText(codePoint));
}

void FontViewWindow::hideDetails()
{
    m_popupIndex = QPersistentModelIndex();
    m_popup->hide();
}

bool FontViewWindow::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        // The details take the place of a tooltip, after the same delay; once one is
        // shown Qt sends these on every move, also on the way into the popup.
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!m_popup->onWayIn(help->globalPos()))
            showDetails(indexAt(help->pos()));
        return true;
    }
    case QEvent::Leave:
        // The pointer may go on into the popup, for its links; the popup then goes itself.
        if (!m_popup->underPointer())
            hideDetails();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void FontViewWindow::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (m_popup->isVisible()) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under != m_popupIndex && !m_popup->onWayIn(event->globalPosition().toPoint()))
            showDetails(under);
    }
}

void FontViewWindow::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A cell chosen by the user; not one the view makes current by itself while the
    // grid is elsewhere.
    if (hasFocus() && current.isValid())
        showDetails(current);
}

void FontViewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyCharacter();
        event->accept();
        return;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_PageUp:
            emit pageUpRequested();
            event->accept();
            return;
        case Qt::Key_PageDown:
            emit pageDownRequested();
            event->accept();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

QModelIndex FontViewWindow::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and the last cell of the page, not of the row.
    switch (cursorAction) {
    case MoveHome:
        return m_model->index(0, 0);
    case MoveEnd:
        return m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1);
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void FontViewWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The menu acts on the cell it was opened on.
        const QModelIndex under = indexAt(event->pos());
        if (under.isValid())
            setCurrentIndex(under);
    } else if (currentIndex().isValid()) {
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    hideDetails();
    const bool onCharacter = currentCodePoint().has_value();
    m_copyCharacterAction->setEnabled(onCharacter);
    m_copyCodePointAction->setEnabled(onCharacter);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridContextMenu"));
    menu.addAction(m_goToAction);
    menu.addAction(m_goToBlockAction);
    menu.addAction(m_nextCoveredAction);
    menu.addAction(m_previousCoveredAction);
    // The forms a user may want to compare with, as the details' links are for the mouse.
    if (const std::optional<char32_t> cp = currentCodePoint()) {
        if (const std::optional<unicode::Hanzi> hanzi = unicode::hanzi(*cp)) {
            const auto addForms = [&](const QList<char32_t> &forms, const QString &kind) {
                for (const char32_t form : forms) {
                    QAction *action = menu.addAction(
                        QStringLiteral("转到%1 %2").arg(kind, QString::fromUcs4(&form, 1)));
                    action->setObjectName(QStringLiteral("goToVariantAction"));
                    connect(action, &QAction::triggered, this,
                            [this, form] { emit codePointRequested(form); });
                }
            };
            addForms(hanzi->simplified, QStringLiteral("简体字"));
            addForms(hanzi->traditional, QStringLiteral("繁体字"));
        }
    }
    menu.addSeparator();
    menu.addAction(m_copyCharacterAction);
    menu.addAction(m_copyCodePointAction);
    if (!m_moreContextActions.isEmpty()) {
        menu.addSeparator();
        menu.addActions(m_moreContextActions);
    }
    menu.exec(at);
    event->accept();
}

void FontViewWindow::focusOutEvent(QFocusEvent *event)
{
    hideDetails();
    QTableView::focusOutEvent(event);
}

void FontViewWindow::hideEvent(QHideEvent *event)
{
    hideDetails();
    QTableView::hideEvent(event);
}

void FontViewWindow::scrollContentsBy(int dx, int dy)
{
    hideDetails();
    QTableView::scrollContentsBy(dx, dy);
}

} // namespace lettrino
