#pragma once

// "转到区块": the Unicode blocks, with how many glyphs the grid font has in each, to go to
// the first page of one.

#include "charmap/characters/cellcoverage.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace lettrino {

class BlockListDialog : public QDialog
{
    Q_OBJECT

public:
    // The block holding currentCodePoint is the current entry.
    BlockListDialog(const CellCoverage &coverage, char32_t currentCodePoint,
                    QWidget *parent = nullptr);

    // Runs the dialog; the first code point of the chosen block, or nothing when the user
    // cancelled.
    static std::optional<char32_t> ask(QWidget *parent, const CellCoverage &coverage,
                                       char32_t currentCodePoint);

    // The first code point of the current entry's block.
    std::optional<char32_t> chosenBlockStart() const;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void filterBlocks(const QString &text);

private:
    QLineEdit *m_filter;
    QTreeWidget *m_blocks;
};

} // namespace lettrino
