#pragma once

#include <QString>

#include <cstdio>
#include <memory>

class QWidget;

namespace lettrino {

class DocumentSink;
class PrinterSetupDialog;
struct PrinterChoice;

// What printing takes from the platform. Each platform's file defines these, as CMake
// chooses: windowsprintplatform.cpp on Windows, cupsprintplatform.cpp elsewhere.

// The sink that prints a document on the chosen printer, one of the system's.
std::unique_ptr<DocumentSink> makePrinterSink(const PrinterChoice &choice);

// The printer setup dialog for the current choice, modal to owner.
std::unique_ptr<PrinterSetupDialog> makePrinterSetupDialog(const PrinterChoice &choice,
                                                           QWidget *owner);

// Moves the file from onto the file to in one step, replacing what is there; from must not
// be open. Returns 0 or the errno value of the failure.
int replaceFile(const QString &from, const QString &to);

// Flushes what the system holds back of the file, by its name or while open, to the disk,
// so that a write it could not carry out shows. Returns 0 or the errno value of the
// failure; always 0 on Windows, which has no such check here.
int syncToDisk(const QString &fileName);
int syncToDisk(std::FILE *file);

// Why the system would write a file of another name than fileName (Windows drops a space or
// a dot at the end of a name); empty when it writes the one named.
QString fileNameProblem(const QString &fileName);

// Gives the spool that is to replace target the mode of the file it replaces (and its owner
// and group where the process may set them), or the mode a new file gets under the umask.
void takeOverAttributes(const QString &spool, const QString &target);

} // namespace lettrino
