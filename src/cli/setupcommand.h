#pragma once

#include <QList>

#include <optional>

class Interruption;
class ProvisioningRun;
class QCommandLineParser;
class SetupModel;

// `tessary-setup setup`: sets up the screens named by id (SCREEN-ID[=CODE]), every screen
// attached by USB or connected (--all), or one screen by its addresses (--pair-address,
// --connect-address), --jobs at a time. pair-qr sets up the screen that scanned its code
// through the same options and reports.
namespace CommandLine {

int setUpScreens(const QCommandLineParser &parser, SetupModel &model, bool json, Interruption &interruption);

// --apk, --server, --jobs and --accept-signer: for this invocation only, nothing stored but
// the accepted signer. Checked before any adb command runs.
std::optional<int> applyRunOptions(const QCommandLineParser &parser, SetupModel &model);

// The operator trusts the digest of --accept-signer for the server in use: stored (the
// window's preferences show it) once nothing typed is wrong, just before the runs begin, and
// said on stderr so that a script's log keeps it.
void acceptSigner(SetupModel &model);

// Waits for every run to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 cancels them all), then reports: one JSON
// object for one run, an array for several, or the text lines.
int finishRuns(SetupModel &model, const QList<ProvisioningRun *> &runs, bool json, Interruption &interruption);

} // namespace CommandLine
