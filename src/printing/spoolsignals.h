#pragma once

#include <QString>

namespace lettrino {

// Ending the program by SIGTERM, SIGHUP or SIGINT while a document is being printed would
// leave its spool behind: no destructor runs then. From this call on, such a signal removes
// the spool files registered at that moment and then ends the program as the signal would
// have. A signal that was ignored when the program started stays ignored (as under nohup).
// SIGXFSZ is ignored, so that a write past the file-size limit fails like any other.
// Windows has no such signals: there, both do nothing (windowsprintplatform.cpp).
void removeSpoolsWhenSignalled();

// Registers a spool file for removal by those signals while the registration lives. Delete
// the file before the registration, so that no moment is left where it is not covered.
class SpoolRegistration
{
public:
    explicit SpoolRegistration(const QString &fileName);
    ~SpoolRegistration();

    SpoolRegistration(const SpoolRegistration &) = delete;
    SpoolRegistration &operator=(const SpoolRegistration &) = delete;

private:
    int m_slot = -1; // -1 when there was no room for the name
};

} // namespace lettrino
