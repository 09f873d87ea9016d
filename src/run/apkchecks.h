#pragma once

#include "apk/apkinfo.h"
#include "apk/apkresult.h"
#include "run/stepverdicts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// What the tool makes of an APK before anything is installed: whether it is the Tessary app
// that can become device owner here, how it is named to the operator, and what the log keeps.
// Pure rules over what ApkReader found, shared by the run's step, `inspect` and the window.
namespace ApkChecks {

// Reads the APK at `path` on a worker thread (never on the GUI thread); the error names the
// file by its name only.
QCoro::Task<ApkResult<ApkInfo>> read(QString path);
// The same, blocking: for the command line's inspect and the worker itself.
ApkResult<ApkInfo> readNow(const QString &path);

// "pkg/.Class" as Android expands it, "pkg/pkg.Class"; other names as they are.
QString expandedComponent(const QString &component);
// "pkg/pkg.Class" as adb and dpm print it, "pkg/.Class"; other names as they are.
QString shortComponent(const QString &component);
// The receiver the tool makes device owner (AdbCommands::adminComponent) is one of the APK's
// device-admin receivers.
bool hasOwnerReceiver(const ApkInfo &info);

// The Android release that an SDK level is ("10" for 29, "12L" for 32); "API level N" for a
// level this build does not know.
QString androidName(int sdk);
// The version as the operator reads it: "2.3.1 (231)", or the code alone without a name.
QString versionText(const ApkInfo &info);
// A signer's digest shortened for a step or a message: "3F:A2:…:9C".
QString shortFingerprint(const QString &sha256Hex);
// Two digests shortened alike, each long enough to tell them apart: "3F:A2:…" beside "77:0B:…",
// more pairs where they begin alike.
std::pair<QString, QString> distinctFingerprints(const QString &first, const QString &second);
// Whether `text` is a whole SHA-256 digest as the operator may give it (64 hex digits, in
// pairs with colons or not, any letter case); the lower-case hex, or nothing.
std::optional<QString> parseDigest(const QString &text);

// `text` with every whole fingerprint on a line of its own cut into two lines of 16 pairs: 95
// characters without a space would set the width of a window.
QString wrapFingerprints(const QString &text);

// The step's detail: "Version 2.3.1 (231), signer 3F:A2:…:9C".
QString detail(const ApkInfo &info);
// What the transcript keeps: package, version, SDK levels, the admin receivers, every signer
// with its whole digest, and the signature's verdict. Lines without a line break, in English.
QStringList logLines(const ApkInfo &info);

// Why the run must stop before installing: not read, a signature that does not verify,
// another app, no receiver for the owner component, or an Android too old for it
// (`screenSdk` when known, `screenAndroid` the release the screen reported). Nothing when
// it may be installed.
std::optional<Verdict> refusal(const ApkResult<ApkInfo> &read, std::optional<int> screenSdk = std::nullopt,
                                              const QString &screenAndroid = {});

// Whether the APK can become device owner by each route, and if not why (the operator's
// sentences). Over adb: what the run checks before installing, the screen aside. By the
// enrollment QR: the same, and from Android 12 on an activity for GET_PROVISIONING_MODE and
// one for ADMIN_POLICY_COMPLIANCE; without them only Android 7 to 11 take it.
struct Routes
{
    bool adb = false;
    QString adbProblem;
    enum class Qr { yes, upToAndroid11, no } qr = Qr::no;
    QString qrProblem;
};
Routes routes(const ApkInfo &info);

// A v3 key rotation from `trustedSha256`: the current signer's proof of rotation (already
// verified by the reader) names that key.
bool rotatedFrom(const ApkInfo &info, const QString &trustedSha256);

// The facts an operator reads about an APK, label and value, in their language: what
// `inspect` prints and the window shows for a chosen local APK.
struct Row
{
    QString label;
    QString value;
};
QList<Row> summary(const ApkInfo &info);
// One line on whether the tool can use it: "Can become device owner over adb and by QR code."
QString usability(const ApkInfo &info);

} // namespace ApkChecks
