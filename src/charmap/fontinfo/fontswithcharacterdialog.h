#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace lettrino::fontinfo {

// "包含此字符的字体": the listed families that hold one code point, each shown in its own
// face; a click chooses that family as a click in the font list does.
class FontsWithCharacterDialog : public QDialog
{
    Q_OBJECT

public:
    // Says that it is looking until setFamilies() gives the answer.
    explicit FontsWithCharacterDialog(char32_t codePoint, QWidget *parent = nullptr);
    FontsWithCharacterDialog(char32_t codePoint, const QStringList &families,
                             QWidget *parent = nullptr);

    void setFamilies(const QStringList &families);
    bool answered() const { return m_answered; }

    QListWidget *list() const { return m_list; }
    QLabel *summary() const { return m_summary; }

signals:
    void familyChosen(const QString &family);

private:
    char32_t m_codePoint;
    bool m_answered = false;
    QLabel *m_summary = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace lettrino::fontinfo
