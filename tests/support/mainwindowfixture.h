#pragma once

#include "app/fontcatalog.h"
#include "app/mainwindow.h"

#include <memory>

namespace lettrino::test {

enum class WindowShow { Maximized, Normal };

// The main window started as the program starts it: Form_Load, then shown and exposed on
// the screen. fonts stands in for the installed fonts where a test gives it. Null when the
// window never became exposed.
std::unique_ptr<fmMain> startMainWindow(std::unique_ptr<FontCatalog> fonts = {},
                                        WindowShow show = WindowShow::Maximized);

} // namespace lettrino::test
