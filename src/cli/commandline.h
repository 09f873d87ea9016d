#pragma once

#include <QStringList>

namespace CommandLine {

// True when the arguments ask for the headless front end (a subcommand, --help, --version).
bool wantsHeadless(const QStringList &arguments);

// Runs the headless front end inside an existing QCoreApplication; returns the exit status:
// 0 success, 1 the run or listing failed, 2 usage error or unknown screen.
int run(const QStringList &arguments);
// The same, with adb looked for in `adbCandidates` instead of Adb::candidatePaths().
int run(const QStringList &arguments, const QStringList &adbCandidates);

} // namespace CommandLine
