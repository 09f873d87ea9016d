#pragma once

#include "discovery/screen.h"

namespace ScreenStatus {

// The status line under a screen's name, in the operator's language: the first matching rule decides.
QString line(const Screen &screen);
// The same line in English, for what scripts read.
QString scriptLine(const Screen &screen);

// True for exactly the screens whose "Set up" must first ask for the 6-digit code
// (waiting to pair, not attached); every other screen starts at once with no code.
bool needsPairingCode(const Screen &screen);

} // namespace ScreenStatus
