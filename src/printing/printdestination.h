#pragma once

#include "printing/printerchoice.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lettrino {

class DocumentSink;

// The printer that the next print run prints on: the user's choice, the page that choice
// gives (paper and printable area as the printer lays it out) and the sink that takes a
// document there.
class PrintDestination
{
public:
    // The system's default printer, asked for on this thread (the window asks with
    // lookUpSystemDefault, which does not wait).
    PrintDestination();
    explicit PrintDestination(const PrinterChoice &choice);

    // The system's default printer (or its first one) with its default page; an empty
    // printer name when the system has none.
    static PrinterChoice systemDefault();

    const PrinterChoice &choice() const { return m_choice; }
    void setChoice(const PrinterChoice &choice);

    const QPageLayout &pageLayout() const { return m_layout; }
    // Why nothing can be printed on the choice; empty when something can.
    const QString &unavailable() const { return m_unavailable; }

    // A sink for one document on the choice; Failure when its printer has gone since.
    std::unique_ptr<DocumentSink> makeSink() const;

    // Asks the print server for the system's default printer without waiting for it: the
    // answer becomes the choice when it comes, unless a choice has been made meanwhile, and
    // found runs then. Until then nothing can be printed on the choice. Where start is
    // given, the question goes out when start runs the job it is handed (the window sends
    // it after its first frame); the choice waits for it from now on.
    using Start = std::function<void(std::function<void()>)>;
    void lookUpSystemDefault(std::function<void()> found, const Start &start = {});
    bool lookingUp() const { return m_lookingUp; }

private:
    // The page of a printer; nothing when the print server has no such printer.
    static std::optional<QPageLayout> printerLayout(const PrinterChoice &choice);
    // Makes choice the choice, with the page its printer gave (nothing: it has none).
    void take(const PrinterChoice &choice, const std::optional<QPageLayout> &printerLayout);
    // The question of lookUpSystemDefault, for the look-up of that generation (alive is
    // the destination's own, to check that it lives when the answer comes).
    void askForSystemDefault(const std::weak_ptr<bool> &alive, int generation,
                             const std::function<void()> &found);

    PrinterChoice m_choice;
    QPageLayout m_layout;
    QString m_unavailable;
    int m_generation = 0; // counts the choices made, so that a late answer knows its place
    bool m_lookingUp = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace lettrino
