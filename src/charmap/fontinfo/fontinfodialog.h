#pragma once

#include "charmap/fontinfo/fontinfo.h"

#include <QDialog>

class QTableWidget;
class QTextBrowser;

namespace lettrino::fontinfo {

// "字体信息": what the font shown in the grid is, every text selectable, the whole
// copyable as plain text, and its coverage by block as a sortable table.
class FontInfoDialog : public QDialog
{
    Q_OBJECT

public:
    FontInfoDialog(const FontInfo &info, QWidget *parent = nullptr);

    const FontInfo &info() const { return m_info; }
    QTableWidget *blockTable() const { return m_blocks; }

signals:
    // A block was clicked or chosen with Enter: the grid shows its first code point.
    void goToCodePoint(char32_t codePoint);

private:
    void copyAll();

    FontInfo m_info;
    QTextBrowser *m_text = nullptr;
    QTableWidget *m_blocks = nullptr;
};

} // namespace lettrino::fontinfo
