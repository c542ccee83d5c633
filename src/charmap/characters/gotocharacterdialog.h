#pragma once

// "转到字符": asks for a code point, a character, a reading, a radical with strokes or
// words of a name or meaning, and lists the characters meant, best first, while the user
// types.

#include "charmap/characters/cellcoverage.h"

#include <QDialog>
#include <QFont>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lettrino {

class GoToCharacterDialog : public QDialog
{
    Q_OBJECT

public:
    // The matches show their glyphs in the grid font, as the grid would.
    explicit GoToCharacterDialog(const QFont &gridFont, QWidget *parent = nullptr);

    // Runs the dialog; the chosen code point, or nothing when the user cancelled.
    static std::optional<char32_t> ask(QWidget *parent, const QFont &gridFont);

    // The code point of the current match; nothing while the input means none.
    std::optional<char32_t> chosenCodePoint() const;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void updateMatches(const QString &input);
    void acceptMatch(QTreeWidgetItem *item);

private:
    void addMatch(char32_t codePoint);

    CellCoverage m_coverage;
    QFont m_glyphFont;
    QLineEdit *m_input;
    QLabel *m_message;
    QTreeWidget *m_matches;
    QDialogButtonBox *m_buttons;
    QPushButton *m_goButton;
};

} // namespace lettrino
