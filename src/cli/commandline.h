#pragma once

#include <QStringList>

namespace CommandLine {

// First thing in main(), for the window too: SIGPIPE ignored, so that a reader that went away
// fails a write instead of ending the process; closed standard descriptors reopened on the
// null device, so that no file opened later becomes standard output.
void prepareProcess();

// True when the arguments ask for the headless front end (a subcommand, --help, --version).
bool wantsHeadless(const QStringList &arguments);

// Runs the headless front end inside an existing QCoreApplication; returns the exit status:
// 0 success, 1 the run or listing failed or the report could not be written (stderr says
// why), 2 usage error or unknown screen, 130 interrupted.
int run(const QStringList &arguments);
// The same, with adb looked for in `adbCandidates` instead of Adb::candidatePaths().
int run(const QStringList &arguments, const QStringList &adbCandidates);

} // namespace CommandLine
