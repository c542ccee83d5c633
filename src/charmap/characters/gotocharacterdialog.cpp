/*
 * Turns what is typed into a list of candidate characters and hands back the one that is current
 * when the dialog is accepted. Each text change runs updateMatches(), which parses the input,
 * refills the list, makes the first row current and sets the message and the button. The list's
 * current row is the only record of the choice: chosenCodePoint() reads it, and accept() and ask()
 * rely on that. Focus starts in the input box, and the event filter passes its navigation keys on
 * to the list.
 */
#include "charmap/characters/gotocharacterdialog.h"

#include "charmap/characters/cellcoverage.h"
#include "charmap/characters/characterdetails.h"
#include "charmap/unicode/gotocharacter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lettrino {

namespace {

// The number itself is stored with the row, so the choice never has to be parsed back from the
// displayed text.
constexpr int kCodePointRole = Qt::UserRole;

enum Column { GlyphColumn, CodePointColumn, NameColumn };

} // namespace

// The button is made by a call on m_buttons, so that member has to stay declared before
// m_goButton: members are initialised in declaration order.
GoToCharacterDialog::GoToCharacterDialog(const QFont &gridFont, QWidget *parent)
    : QDialog(parent),
      m_coverage(gridFont),
      m_glyphFont(CellCoverage::unmergedFont(gridFont)),
      m_input(new QLineEdit(this)),
      m_message(new QLabel(this)),
      m_matches(new QTreeWidget(this)),
      m_buttons(new QDialogButtonBox(this)),
      m_goButton(m_buttons->addButton(QStringLiteral("转到"), QDialogButtonBox::AcceptRole))
{
    setWindowTitle(QStringLiteral("转到字符"));
    setObjectName(QStringLiteral("goToCharacterDialog"));

    m_glyphFont.setUnderline(false);
    m_glyphFont.setStrikeOut(false);
    // pointSizeF() is -1 for a font sized in pixels; the lower bound of 9 then gives 18 points. A
    // 12-point application font gives 24.
    m_glyphFont.setPointSizeF(std::max(QApplication::font().pointSizeF(), 9.0) * 2);

    auto *prompt = new QLabel(QStringLiteral("码位、字符、拼音、部首或名称(&C)："), this);
    // The buddy makes the label's &C shortcut move the focus to the input box.
    prompt->setBuddy(m_input);
    m_input->setObjectName(QStringLiteral("goToInput"));
    m_input->setAccessibleName(QStringLiteral("码位、字符、拼音、部首或名称"));
    m_input->setPlaceholderText(
        QStringLiteral("例如 4E00、我、zhong1、氵+3、dragon、zwj、grinning face"));
    m_input->installEventFilter(this);

    m_message->setObjectName(QStringLiteral("goToMessage"));
    // With plain text fixed, a message containing something like a tag is shown literally and not
    // taken for rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);

    m_matches->setObjectName(QStringLiteral("goToMatches"));
    m_matches->setAccessibleName(QStringLiteral("匹配的字符"));
    m_matches->setColumnCount(3);
    m_matches->setHeaderLabels(
        {QStringLiteral("字形"), QStringLiteral("码位"), QStringLiteral("名称或读音")});
    m_matches->setRootIsDecorated(false);
    // Lets the tree measure one row and reuse its height. It holds because addMatch() gives each
    // row the same fonts.
    m_matches->setUniformRowHeights(true);
    m_matches->setAllColumnsShowFocus(true);
    m_matches->header()->setStretchLastSection(true);
    m_matches->header()->setSectionResizeMode(GlyphColumn, QHeaderView::ResizeToContents);
    m_matches->header()->setSectionResizeMode(CodePointColumn, QHeaderView::ResizeToContents);

    m_buttons->setObjectName(QStringLiteral("goToButtons"));
    m_goButton->setObjectName(QStringLiteral("goToButton"));
    m_goButton->setDefault(true);
    m_buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("goToCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_input);
    layout->addWidget(m_message);
    layout->addWidget(m_matches, 1);
    layout->addWidget(m_buttons);

    connect(m_input, &QLineEdit::textChanged, this, &GoToCharacterDialog::updateMatches);
    connect(m_matches, &QTreeWidget::itemActivated, this, &GoToCharacterDialog::acceptMatch);
    // This reaches the override, which refuses to close while there is no current match.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &GoToCharacterDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &GoToCharacterDialog::reject);

    resize(560, 420);
    m_input->setFocus();
    // No textChanged has been emitted yet, so this first run hides the empty message and disables
    // the button.
    updateMatches(QString());
}

std::optional<char32_t> GoToCharacterDialog::ask(QWidget *parent, const QFont &gridFont)
{
    GoToCharacterDialog dialog(gridFont, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog is still alive here, and its list still holds the row that accept() checked.
    return dialog.chosenCodePoint();
}

std::optional<char32_t> GoToCharacterDialog::chosenCodePoint() const
{
    const QTreeWidgetItem *item = m_matches->currentItem();
    if (!item)
        return std::nullopt;
    return char32_t(item->data(CodePointColumn, kCodePointRole).toUInt());
}

void GoToCharacterDialog::accept()
{
    // Enter on a refused or empty input leaves the dialog open with its message shown.
    if (!chosenCodePoint())
        return;
    QDialog::accept();
}

bool GoToCharacterDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow and page keys move through the matches while typing goes on in the box.
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The event is sent directly to the list, so the input box keeps the focus. Returning
            // true keeps the box from handling the same key as well.
            QApplication::sendEvent(m_matches, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GoToCharacterDialog::updateMatches(const QString &input)
{
    using Kind = unicode::GoToResult::Kind;
    const unicode::GoToResult result = unicode::parseGoTo(input);

    // Clearing also drops the current item. For empty or refused input nothing is added
    // afterwards, so chosenCodePoint() gives nothing and an earlier match cannot be accepted by
    // mistake.
    m_matches->clear();
    QString message;
    switch (result.kind) {
    case Kind::Nothing:
        break;
    case Kind::CodePoint:
        addMatch(result.codePoint);
        break;
    case Kind::Matches:
        // The list may be shorter than the total: with 500 found and 200 listed, the message names
        // both numbers.
        for (const char32_t cp : result.matches.codePoints)
            addMatch(cp);
        if (result.matches.total == 0)
            message = QStringLiteral("没有找到相符的字符");
        else if (result.matches.total > result.matches.codePoints.size())
            message = QStringLiteral("找到 %1 个字符，列出前 %2 个")
                          .arg(result.matches.total)
                          .arg(result.matches.codePoints.size());
        else
            message = QStringLiteral("找到 %1 个字符").arg(result.matches.total);
        break;
    case Kind::Refused:
        message = result.message;
        break;
    }
    // Adding rows does not by itself select one for the user. Making the first current lets Enter
    // take the best match at once.
    if (m_matches->topLevelItemCount() > 0)
        m_matches->setCurrentItem(m_matches->topLevelItem(0));
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_message->setAccessibleName(message);
    // Read out with the box that has the focus, so that a refusal is not missed.
    m_input->setAccessibleDescription(message);
    // This must follow the choice of the current row, since it asks for that row's code point.
    m_goButton->setEnabled(chosenCodePoint().has_value());
}

void GoToCharacterDialog::acceptMatch(QTreeWidgetItem *item)
{
    // accept() looks only at the current item, so the activated row has to become current first.
    m_matches->setCurrentItem(item);
    accept();
}

void GoToCharacterDialog::addMatch(char32_t codePoint)
{
    const CharacterDetails details = CharacterDetails::of(codePoint, m_coverage);
    // Constructing the item with the tree as parent appends it as the last row and gives the tree
    // ownership; clear() deletes it.
    auto *item = new QTreeWidgetItem(m_matches);
    item->setData(CodePointColumn, kCodePointRole, uint(codePoint));
    item->setText(GlyphColumn, m_coverage.drawnText(codePoint));
    item->setFont(GlyphColumn, m_glyphFont);
    item->setTextAlignment(GlyphColumn, Qt::AlignCenter);
    // The glyph column may show a blank or a missing glyph, so assistive tools get the description
    // in words instead.
    item->setData(GlyphColumn, Qt::AccessibleTextRole, details.accessibleDescription());
    if (!details.hasGlyph)
        item->setBackground(GlyphColumn, CellCoverage::shadedBackground(palette()));
    item->setText(CodePointColumn, details.codePointText);
    item->setText(NameColumn, details.summary());
}

} // namespace lettrino
