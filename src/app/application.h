#pragma once

class QApplication;

namespace lettrino {

// Program-wide settings made before the main window: names, version, icon and Qt's own
// Simplified Chinese translation for the standard buttons and dialogs.
void setUpApplication(QApplication &app);

} // namespace lettrino
