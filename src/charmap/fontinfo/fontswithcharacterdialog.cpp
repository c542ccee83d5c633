/*
 * Shows the families that hold one code point, each drawn with that character in its own face. The
 * dialog can open before the answer is known: the first constructor builds the widgets with a
 * searching message, and setFamilies() later replaces the message and fills the list. The second
 * constructor does both at once. Choosing a family only emits familyChosen and leaves the dialog
 * open.
 */
#include "charmap/fontinfo/fontswithcharacterdialog.h"

#include "charmap/unicode/unicodedata.h"
#include "common/facefile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lettrino::fontinfo {

FontsWithCharacterDialog::FontsWithCharacterDialog(char32_t codePoint, QWidget *parent)
    : QDialog(parent), m_codePoint(codePoint)
{
    setObjectName(QStringLiteral("fontsWithCharacterDialog"));
    const QString code = unicode::codePointText(codePoint);
    setWindowTitle(QStringLiteral("包含此字符的字体 - ") + code);

    m_summary = new QLabel(QStringLiteral("正在查找包含 %1 的字体……").arg(code), this);
    m_summary->setObjectName(QStringLiteral("fontsWithCharacterSummary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("fontsWithCharacterList"));
    m_list->setAccessibleName(QStringLiteral("包含 %1 的字体").arg(code));
    m_summary->setBuddy(m_list);
    // Reads the family from the item's data, because the visible text has the character in front
    // of the name.
    const auto choose = [this](QListWidgetItem *item) {
        if (item)
            emit familyChosen(item->data(Qt::UserRole).toString());
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    // Activation lets the keyboard choose the current row as well.
    connect(m_list, &QListWidget::itemActivated, this, choose);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    // A Close button has the reject role, so a click on it arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(420, 480);
}

FontsWithCharacterDialog::FontsWithCharacterDialog(char32_t codePoint, const QStringList &families,
                                                   QWidget *parent)
    : FontsWithCharacterDialog(codePoint, parent)
{
    setFamilies(families);
}

// May be called again: the summary and the rows are replaced, not added to.
void FontsWithCharacterDialog::setFamilies(const QStringList &families)
{
    // Set for an empty list too, so answered() tells "none found" from "still looking".
    m_answered = true;
    const QString code = unicode::codePointText(m_codePoint);
    // Converted from UCS-4, so a code point above U+FFFF becomes the surrogate pair that QString
    // needs.
    const QString character = QString::fromUcs4(&m_codePoint, 1);
    m_summary->setText(families.isEmpty()
                           ? QStringLiteral("没有字体包含此字符（%1）").arg(code)
                           : QStringLiteral("%1 个字体包含 %2（单击字体即选用）：").arg(families.size()).arg(code));
    m_list->clear();
    // One and a half times the dialog's size, in whole points: 9 gives 13 and 12 gives 18.
    // pointSize() is -1 for a font sized in pixels, and the lower bound of 9 covers that.
    const int size = qMax(font().pointSize(), 9) * 3 / 2;
    for (const QString &family : families) {
        // Constructing the item with the list as parent appends it and hands over ownership.
        auto *item = new QListWidgetItem(character + QStringLiteral("  ") + family, m_list);
        // A face whose file was written to since it was opened is not drawn from again.
        const QString problem = faceFileProblem(family);
        if (problem.isEmpty())
            item->setFont(QFont(family, size));
        else
            item->setToolTip(problem);
        item->setData(Qt::UserRole, family);
        // Screen readers get the bare name, without the character in front.
        item->setData(Qt::AccessibleTextRole, family);
    }
    m_list->setVisible(!families.isEmpty());
    // Gives the keyboard a starting row; this is neither a click nor an activation, so no family
    // is chosen by it.
    if (!families.isEmpty())
        m_list->setCurrentRow(0);
}

} // namespace lettrino::fontinfo
