#pragma once

#include <QJsonObject>
#include <QString>

class QTextStream;
struct ApkInfo;

// `tessary-setup inspect FILE.apk [--json]`: what the APK says of itself (package, version, SDK
// levels, admin receivers, provisioning activities, build flags), who signed it and whether
// the signatures verify, and whether it can become device owner over adb and by QR code.
namespace InspectCommand {

// Reads `path` and prints the summary on `out` (JSON with `json`), a usage error on `err`.
// Returns 0 when the tool can make it device owner, 1 when it cannot or it is no readable
// APK, 2 when `path` names no file.
int run(const QString &path, bool json, QTextStream &out, QTextStream &err);

// The JSON report of a read APK; keys and values in English but the operator's sentences
// (problems, adbProblem, qrProblem).
QJsonObject report(const QString &path, const ApkInfo &info);

} // namespace InspectCommand
