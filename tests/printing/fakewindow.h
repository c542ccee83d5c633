#pragma once

#include "printing/printingwindow.h"
#include "printing/printmessagedisplay.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace lettrino::test {

// The main window's font list and state as a print run sees it. Writes what it is asked
// to do into the shared log, beside what the device prints.
class FakeWindow : public PrintingWindow
{
public:
    struct Item
    {
        QString text;
        bool selected = false;
    };

    explicit FakeWindow(QStringList *log = nullptr) : m_log(log) { }

    QList<Item> items;
    bool enabled = true;
    int eventsProcessed = 0;
    int refreshes = 0;
    std::function<void()> onProcessEvents;

    int count() const override { return int(items.size()); }
    int selectedCount() const override
    {
        int n = 0;
        for (const Item &item : items)
            n += item.selected ? 1 : 0;
        return n;
    }
    bool isSelected(int index) const override { return items.at(index).selected; }
    QString itemText(int index) const override { return items.at(index).text; }
    void setWindowEnabled(bool on) override
    {
        enabled = on;
        log(on ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    void processEvents() override
    {
        ++eventsProcessed;
        log(QStringLiteral("events"));
        if (onProcessEvents)
            onProcessEvents();
    }
    void RefreshFontList() override
    {
        ++refreshes;
        log(QStringLiteral("refresh"));
    }

private:
    void log(const QString &entry)
    {
        if (m_log)
            m_log->append(entry);
    }

    QStringList *m_log;
};

// The print command's messages, kept for the test; onShow runs as each is shown.
class FakeMessages : public PrintMessageDisplay
{
public:
    QStringList warnings;
    QStringList errors;
    std::function<void()> onShow;

    void showWarning(const QString &text) override { shown(warnings, text); }
    void showError(const QString &text) override { shown(errors, text); }

private:
    void shown(QStringList &list, const QString &text)
    {
        list.append(text);
        if (onShow)
            onShow();
    }
};

} // namespace lettrino::test
