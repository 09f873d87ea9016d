#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QStringList>

class QCommandLineParser;
class QTextStream;

// `tessary-setup enroll-qr`: the Android Enterprise enrollment QR code for factory-fresh
// screens, drawn in the terminal, optionally saved as a PNG or printed as JSON (password
// masked). The Wi-Fi password comes on standard input, never as an argument.
namespace EnrollQrCommand {

// The options of its own; it also takes --apk, --server and --json.
QList<QCommandLineOption> options();
QStringList optionNames();
// The line of --help.
QString helpLine();

// Exit status as the other commands: 0 made, 1 refused or failed, 2 usage, 130 interrupted.
int run(const QCommandLineParser &parser, const QStringList &adbCandidates, QTextStream &out, QTextStream &err);

} // namespace EnrollQrCommand
