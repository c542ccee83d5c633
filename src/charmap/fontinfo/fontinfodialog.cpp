/*
 * Shows a FontInfo as a table of selectable text above a sortable table of block coverage. The
 * constructor builds both once from the info it is given, and keeps a copy from which copyAll()
 * makes the clipboard text. Cells of the block table carry a number beside their text: NumberItem
 * sorts by it, and ShareDelegate draws its bar from it. Clicking or activating a row emits
 * goToCodePoint() with the block's first code point, which is stored in the row itself because
 * sorting moves rows about.
 */
#include "charmap/fontinfo/fontinfodialog.h"

#include "charmap/unicode/unicodedata.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace lettrino::fontinfo {
namespace {

// The order must match the header labels set in the constructor; kColumns is the number of
// columns.
enum Column { kBlock, kRange, kGlyphs, kAssigned, kShare, kColumns };

// Sorts by the number kept in Qt::UserRole rather than by the shown text.
class NumberItem : public QTableWidgetItem
{
public:
    NumberItem(const QString &text, double value) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, value);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// The share column: a bar under the percentage, in the palette's highlight colour. The
// text stays the item's, so a screen reader reads "85%".
class ShareDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws in layers: first the style's own cell without text, then the frame and the bar, and
    // last the text in two clipped halves.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        const QString text = base.text;
        // With the text emptied, the style paints just the background and selection; otherwise the
        // text would also appear beneath the bar.
        base.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

        const double share = qBound(0.0, index.data(Qt::UserRole).toDouble(), 1.0);
        const QRect box = option.rect.adjusted(3, 3, -3, -3);
        QRect bar = box;
        // Adding 0.5 rounds to the nearest pixel: a box 95 wide at a share of 0.5 gives 47.5, so
        // the bar is 48 wide.
        bar.setWidth(int(box.width() * share + 0.5));
        // The view goes on to use this painter for other cells, so the pen and the clip set here
        // must be undone by restore().
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence the box made smaller by one.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->fillRect(bar, option.palette.brush(QPalette::Highlight));
        // The text reads on both parts: the highlight's text colour over the bar, the
        // normal one beside it.
        painter->setClipRect(bar);
        painter->setPen(option.palette.color(QPalette::HighlightedText));
        painter->drawText(box, Qt::AlignCenter, text);
        // Covers what the bar leaves free. At share 0 the bar is empty and its right() lies one
        // left of the box, so this clip is the whole box; at share 1 its width is 0.
        painter->setClipRect(QRect(bar.right() + 1, box.top(), box.right() - bar.right(), box.height()));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(box, Qt::AlignCenter, text);
        painter->restore();
    }
};

// Escapes before putting in the line breaks; the other way round, the <br> tags would be escaped
// and shown as text.
QString html(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

FontInfoDialog::FontInfoDialog(const FontInfo &info, QWidget *parent)
    : QDialog(parent), m_info(info)
{
    setObjectName(QStringLiteral("fontInfoDialog"));
    setWindowTitle(QStringLiteral("字体信息 - ") + info.family);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("fontInfoText"));
    m_text->setAccessibleName(QStringLiteral("字体信息"));
    m_text->setOpenLinks(false);
    // Plain text in a table: nothing the font's own strings say is read as markup.
    QString body = QStringLiteral("<table cellspacing=\"2\">");
    for (const FontInfo::Field &field : info.fields()) {
        body += QStringLiteral("<tr><td valign=\"top\" style=\"white-space:pre\"><b>")
            + html(field.label) + QStringLiteral("</b></td><td>") + html(field.value)
            + QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("</table>");
    m_text->setHtml(body);

    auto *blocksLabel = new QLabel(
        info.blocks.isEmpty() ? QStringLiteral("按区块的覆盖：无法统计")
                              : QStringLiteral("按区块的覆盖（单击区块转到该区块）："),
        this);
    m_blocks = new QTableWidget(int(info.blocks.size()), kColumns, this);
    m_blocks->setObjectName(QStringLiteral("fontInfoBlocks"));
    m_blocks->setAccessibleName(QStringLiteral("按区块的覆盖"));
    blocksLabel->setBuddy(m_blocks);
    m_blocks->setHorizontalHeaderLabels({QStringLiteral("区块"), QStringLiteral("范围"),
                                         QStringLiteral("字形"), QStringLiteral("已分配"),
                                         QStringLiteral("覆盖")});
    m_blocks->verticalHeader()->hide();
    m_blocks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_blocks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_blocks->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table does not take ownership of a delegate, so the delegate gets the table as its
    // parent and is deleted with it.
    m_blocks->setItemDelegateForColumn(kShare, new ShareDelegate(m_blocks));
    for (int row = 0; row < info.blocks.size(); ++row) {
        const BlockCoverage &block = info.blocks.at(row);
        // Sorts by position in info.blocks, which is code-point order, rather than by the letters
        // of the name.
        auto *name = new NumberItem(block.name, row);
        name->setData(Qt::UserRole + 1, uint(block.first));
        m_blocks->setItem(row, kBlock, name);
        m_blocks->setItem(row, kRange,
                          new NumberItem(unicode::codePointText(block.first) + QStringLiteral("–")
                                             + unicode::codePointText(block.last),
                                         block.first));
        m_blocks->setItem(row, kGlyphs, new NumberItem(QString::number(block.glyphs), block.glyphs));
        m_blocks->setItem(row, kAssigned, new NumberItem(QString::number(block.assigned), block.assigned));
        // A block without assigned code points gets a share of 0 instead of a division by zero.
        const double share = block.assigned > 0 ? double(block.glyphs) / block.assigned : 0.0;
        // One decimal below 0.995, none from there on: 0.853 gives "85.3%" and 0.996 gives "100%".
        // The number kept for sorting is not rounded, so 0.996 still ranks below 1.
        m_blocks->setItem(row, kShare,
                          new NumberItem(QString::number(share * 100, 'f', share < 0.995 ? 1 : 0)
                                             + QLatin1Char('%'),
                                         share));
        for (int column = kGlyphs; column < kColumns; ++column)
            m_blocks->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Turned on only after filling: with sorting active, setting an item could move its row, and
    // the remaining cells would land in other rows.
    m_blocks->setSortingEnabled(true);
    m_blocks->sortByColumn(kBlock, Qt::AscendingOrder);
    m_blocks->resizeColumnsToContents();
    // Comes after the columns are fitted to their contents, so that the share column takes the
    // width left over.
    m_blocks->horizontalHeader()->setSectionResizeMode(kShare, QHeaderView::Stretch);
    // Reads the code point from the row as it stands after sorting; using row as an index into
    // m_info.blocks would pick the wrong block. The connections below copy this lambda, since it
    // ends with the constructor.
    const auto go = [this](int row) {
        if (QTableWidgetItem *item = m_blocks->item(row, kBlock))
            emit goToCodePoint(char32_t(item->data(Qt::UserRole + 1).toUInt()));
    };
    connect(m_blocks, &QTableWidget::cellClicked, this, [go](int row, int) { go(row); });
    connect(m_blocks, &QTableWidget::cellActivated, this, [go](int row, int) { go(row); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role neither accepts nor rejects, so copying leaves the dialog open.
    QPushButton *copy = buttons->addButton(QStringLiteral("复制全部(&C)"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("fontInfoCopy"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(copy, &QPushButton::clicked, this, &FontInfoDialog::copyAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 3);
    layout->addWidget(blocksLabel);
    layout->addWidget(m_blocks, 2);
    layout->addWidget(buttons);
    resize(640, 720);
}

// Builds the text anew from m_info, so the order the user gave the table has no effect: blocks are
// copied in code-point order.
void FontInfoDialog::copyAll()
{
    QApplication::clipboard()->setText(m_info.plainText());
}

} // namespace lettrino::fontinfo
