#pragma once

#include <QString>

namespace lettrino {

// Checks on a spool PDF before it replaces a file or goes to a queue. Qt's PDF writer does
// not report a failed write, so the spool itself is examined.

// What keeps the spool from being a whole PDF on the disk, in the user's words ("磁盘已满");
// empty when it is one.
QString spoolFault(const QString &spool);

// Whether the file holds a whole PDF: its header, and a trailer whose cross-reference table
// lies inside the file. A document cut short lacks its trailer or points past its end.
bool isWholePdf(const QString &file);

// The reason of a failed write, in the user's words.
QString writeCause(int error);
// The same for a file that could not be made: error is errno after the attempt.
QString openCause(int error);

} // namespace lettrino
