#pragma once

#include <QStringList>

namespace CommandLine {

// The command-line program: prepares the process, settles the home folder, makes its
// QCoreApplication and runs the arguments with adb looked for where `adbCandidates` says once
// the application exists (the bundled copy lies beside the program).
int main(int argc, char *argv[], QStringList (*adbCandidates)());

// Runs the headless front end inside an existing QCoreApplication; returns the exit status:
// 0 success, 1 the run or listing failed or the report could not be written (stderr says
// why), 2 usage error or unknown screen, 130 interrupted.
int run(const QStringList &arguments);
// The same, with adb looked for in `adbCandidates` instead of Adb::candidatePaths().
int run(const QStringList &arguments, const QStringList &adbCandidates);

} // namespace CommandLine
