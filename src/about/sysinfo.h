#pragma once

namespace lettrino {

// What the dialog says when there is no system information program to start.
inline constexpr char kSysInfoUnavailable[] = "此时系统信息不可用";

// Starts the system information program and returns without waiting for it: on Windows the
// one the registry names, elsewhere a desktop tool found on PATH. False when there is none
// or it does not start; the reason goes to the lettrino.about log.
bool startSysInfo();

} // namespace lettrino
