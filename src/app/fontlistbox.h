#pragma once

#include <QCollator>
#include <QListWidget>

namespace lettrino {

// The font list: a sorted list with extended multiple selection. "Sorted" is as a person
// reads it: Simplified Chinese collation, case-insensitive; equal names keep the order
// they were added in.
class FontListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit FontListBox(QWidget *parent = nullptr);

    // Adds each name at its sorted place; nothing is removed or filtered.
    void addEntries(const QStringList &names);

    int selectedCount() const;

    // Selects every entry in one selection change; entries already selected stay.
    void selectEvery();

    bool lessThan(const QString &a, const QString &b) const;

private:
    QCollator m_collator;
};

} // namespace lettrino
