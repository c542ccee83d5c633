#include "fontlistbox.h"

#include <QItemSelectionModel>
#include <QLocale>

#include <algorithm>

namespace lettrino {

FontListBox::FontListBox(QWidget *parent)
    : QListWidget(parent), m_collator(QLocale(QLocale::Chinese, QLocale::China))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
}

bool FontListBox::lessThan(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b) < 0;
}

void FontListBox::addEntries(const QStringList &names)
{
    if (names.isEmpty())
        return;

    // Sorting once and merging keeps a large font install linear-logarithmic where
    // one insertion after another would be quadratic; the end state is the same.
    struct Keyed
    {
        QCollatorSortKey key;
        QString name;
    };
    std::vector<Keyed> incoming;
    incoming.reserve(names.size());
    for (const QString &name : names)
        incoming.push_back({m_collator.sortKey(name), name});
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });

    const bool wasEnabled = updatesEnabled();
    setUpdatesEnabled(false);
    // The new entries that go before the same existing one are inserted together, so that
    // the list announces one insertion for them (all of them into an empty list).
    const int existing = count();
    int before = 0; // the existing entry the next run goes before
    int inserted = 0;
    QStringList run;
    for (const Keyed &entry : incoming) {
        // Existing entries equal to the new one stay before it.
        int at = before;
        while (at < existing && !lessThan(entry.name, item(at + inserted)->text()))
            ++at;
        if (at != before && !run.isEmpty()) {
            insertItems(before + inserted, run);
            inserted += int(run.size());
            run.clear();
        }
        before = at;
        run.append(entry.name);
    }
    insertItems(before + inserted, run);
    setUpdatesEnabled(wasEnabled);
}

int FontListBox::selectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void FontListBox::selectEvery()
{
    if (count() == 0)
        return;
    const QItemSelection all(model()->index(0, 0), model()->index(count() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

} // namespace lettrino
