#pragma once

#include "cli/commandlinehelpers.h"

class Interruption;
class SetupModel;

// `tessary-setup list [--json]`: the screens found over USB and Wi-Fi, as a table or as JSON.
namespace CommandLine {

int listScreens(SetupModel &model, bool json, Interruption &interruption);

// The adb server has to run before the first mdns listing can see anything. Failed, with
// adb's own words on stderr, when adb could not list the screens. setup looks for its screens
// this way too.
ExitStatus startServerAndRefresh(SetupModel &model, Interruption &interruption);

} // namespace CommandLine
