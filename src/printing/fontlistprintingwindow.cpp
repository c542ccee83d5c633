/*
 * Answers a print run's questions about the font list straight from the list widget and passes its
 * window requests on, keeping no copy, so a count or selection may differ from one call to the
 * next.
 */
#include "fontlistprintingwindow.h"

#include <QCoreApplication>
#include <QListWidget>

namespace lettrino {

FontListPrintingWindow::FontListPrintingWindow(QListWidget *fontList, QWidget *window,
                                               std::function<void()> refreshFontList)
    : m_fontList(fontList), m_window(window), m_refreshFontList(std::move(refreshFontList))
{ }

int FontListPrintingWindow::count() const
{
    return m_fontList->count();
}

int FontListPrintingWindow::selectedCount() const
{
    return static_cast<int>(m_fontList->selectedItems().size());
}

bool FontListPrintingWindow::isSelected(int index) const
{
    // item() gives null for an index outside the list, so such a row counts as not selected.
    const QListWidgetItem *item = m_fontList->item(index);
    return item && item->isSelected();
}

QString FontListPrintingWindow::itemText(int index) const
{
    const QListWidgetItem *item = m_fontList->item(index);
    return item ? item->text() : QString();
}

void FontListPrintingWindow::setWindowEnabled(bool enabled)
{
    m_window->setEnabled(enabled);
}

void FontListPrintingWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void FontListPrintingWindow::RefreshFontList()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (m_refreshFontList)
        m_refreshFontList();
}

} // namespace lettrino
