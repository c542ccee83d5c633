/*
 * Lists the Unicode blocks with the number of glyphs a font has in each, and returns the first
 * code point of the one picked. The constructor fills the list once; typing afterwards only hides
 * or shows entries and moves the current one. That current entry is the dialog's whole result:
 * chosenBlockStart() reads it, accept() refuses to close without it, and ask() hands it to the
 * caller. Keyboard focus starts in the filter box, from where eventFilter() passes the vertical
 * movement keys to the list.
 */
#include "charmap/characters/blocklistdialog.h"

#include "charmap/unicode/unicodedata.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lettrino {

namespace {

// Holds the block's first code point on the name column, so that the choice need not be parsed
// back from the displayed range.
constexpr int kFirstRole = Qt::UserRole;

enum Column { NameColumn, RangeColumn, GlyphsColumn };

// Pads to at least four digits: 0x80 becomes 0080, while 0x1F600 keeps its five.
QString hex(char32_t cp)
{
    return QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The coverage is read only while the list is being filled and no reference to it is kept, so the
// counts do not follow later changes.
BlockListDialog::BlockListDialog(const CellCoverage &coverage, char32_t currentCodePoint,
                                 QWidget *parent)
    : QDialog(parent), m_filter(new QLineEdit(this)), m_blocks(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("转到区块"));
    setObjectName(QStringLiteral("blockListDialog"));

    auto *prompt = new QLabel(QStringLiteral("区块名称(&N)："), this);
    // The buddy makes the label's mnemonic, Alt+N, move the focus to the filter box.
    prompt->setBuddy(m_filter);
    m_filter->setObjectName(QStringLiteral("blockFilter"));
    m_filter->setAccessibleName(QStringLiteral("区块名称"));
    m_filter->setPlaceholderText(QStringLiteral("例如 CJK、Greek、Emoticons"));
    m_filter->installEventFilter(this);

    m_blocks->setObjectName(QStringLiteral("blockList"));
    m_blocks->setAccessibleName(QStringLiteral("区块"));
    m_blocks->setColumnCount(3);
    m_blocks->setHeaderLabels(
        {QStringLiteral("区块"), QStringLiteral("范围"), QStringLiteral("此字体的字形")});
    m_blocks->setRootIsDecorated(false);
    m_blocks->setUniformRowHeights(true);
    m_blocks->setAllColumnsShowFocus(true);
    m_blocks->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_blocks->header()->setSectionResizeMode(RangeColumn, QHeaderView::ResizeToContents);
    m_blocks->header()->setSectionResizeMode(GlyphsColumn, QHeaderView::ResizeToContents);
    m_blocks->header()->setStretchLastSection(false);

    QFont coveredFont = m_blocks->font();
    coveredFont.setBold(true);
    QTreeWidgetItem *current = nullptr;
    for (std::size_t i = 0; i < unicode::blockCount(); ++i) {
        const unicode::BlockRange block = unicode::blockAt(i);
        // No page shows a surrogate alone.
        if (unicode::isSurrogate(block.first))
            continue;
        int glyphs = 0;
        // Both ends of the block belong to it. CellCoverage keeps its answers by page of 256, so
        // opening the dialog again with the same object is cheaper.
        for (char32_t cp = block.first; cp <= block.last; ++cp)
            glyphs += coverage.hasGlyph(cp) ? 1 : 0;
        auto *item = new QTreeWidgetItem(m_blocks);
        item->setText(NameColumn, block.name);
        item->setText(RangeColumn, hex(block.first) + QStringLiteral("–") + hex(block.last));
        item->setText(GlyphsColumn, glyphs > 0 ? QString::number(glyphs) : QStringLiteral("无"));
        item->setTextAlignment(GlyphsColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(NameColumn, kFirstRole, uint(block.first));
        // Covered blocks stand out in bold, and say so to a screen reader.
        item->setData(NameColumn, Qt::AccessibleTextRole,
                      glyphs > 0 ? QStringLiteral("%1，此字体有 %2 个字形").arg(block.name).arg(glyphs)
                                 : QStringLiteral("%1，此字体没有字形").arg(block.name));
        if (glyphs > 0) {
            for (int column = 0; column < 3; ++column)
                item->setFont(column, coveredFont);
        }
        if (currentCodePoint >= block.first && currentCodePoint <= block.last)
            current = item;
    }
    // A code point in no listed block, a surrogate for instance, starts at the first entry.
    if (!current)
        current = m_blocks->topLevelItem(0);
    m_blocks->setCurrentItem(current);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *go = buttons->addButton(QStringLiteral("转到"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("blockGoButton"));
    // As the default button it also answers Enter pressed in the filter box, so a name can be
    // typed and confirmed without leaving it.
    go->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("blockCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_filter);
    layout->addWidget(m_blocks, 1);
    layout->addWidget(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, &BlockListDialog::filterBlocks);
    connect(m_blocks, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // accept() judges by the current entry, so the activated one has to become current first.
        m_blocks->setCurrentItem(item);
        accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &BlockListDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BlockListDialog::reject);

    resize(560, 480);
    m_filter->setFocus();
}

std::optional<char32_t> BlockListDialog::ask(QWidget *parent, const CellCoverage &coverage,
                                             char32_t currentCodePoint)
{
    BlockListDialog dialog(coverage, currentCodePoint, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenBlockStart();
}

// An entry hidden by the filter does not count as chosen, even if it is still the current one.
// Otherwise the dialog could go to a block the user cannot see.
std::optional<char32_t> BlockListDialog::chosenBlockStart() const
{
    const QTreeWidgetItem *item = m_blocks->currentItem();
    if (!item || item->isHidden())
        return std::nullopt;
    return char32_t(item->data(NameColumn, kFirstRole).toUInt());
}

// With nothing to go to, the dialog stays open and the typed text can be corrected. The button and
// an activated entry both come through here.
void BlockListDialog::accept()
{
    if (!chosenBlockStart())
        return;
    QDialog::accept();
}

bool BlockListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow and page keys move through the list while typing goes on in the box.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list handles the key without taking the focus. Returning true then keeps the box
            // from acting on it as well; other keys, such as Left and Right, stay with the box.
            QApplication::sendEvent(m_blocks, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Matches anywhere in the name and ignores case and surrounding spaces. An empty filter is
// contained in every name, so clearing the box shows the full list again.
void BlockListDialog::filterBlocks(const QString &text)
{
    const QString wanted = text.trimmed();
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *exact = nullptr;
    for (int i = 0; i < m_blocks->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_blocks->topLevelItem(i);
        const bool shown = item->text(NameColumn).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
        if (!exact && item->text(NameColumn).compare(wanted, Qt::CaseInsensitive) == 0)
            exact = item;
    }
    // Enter takes the block of that very name, else the first that fits ("CJK Unified
    // Ideographs" rather than its Extension A, which comes first).
    if (exact)
        first = exact;
    // A typed filter always moves the choice to the best match: "greek" equals no block name, so
    // the first one containing it, Greek and Coptic, is taken. With no match, first is null and
    // chosenBlockStart() has nothing to return. An emptied filter keeps a current entry that is
    // visible, so clearing the box does not lose the user's place.
    if (!wanted.isEmpty() || !m_blocks->currentItem() || m_blocks->currentItem()->isHidden())
        m_blocks->setCurrentItem(first);
}

} // namespace lettrino
