#pragma once

#include "base/outcome.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace History {

// One line of history.jsonl, and the one place that knows its keys: a screen's run, an
// enrollment QR code made, or a kind a newer version writes. Reading is tolerant: a line of
// an older version lacks keys, a hand-edited one may hold a value of another type, a newer
// one keys this version does not know; each reads as far as it can, and read and written
// again it comes back as it was.
struct Record
{
    // Lines without a "kind" are runs, as every line was before kinds. Readers that count or
    // match runs skip the other kinds.
    static inline const QString runKind = QStringLiteral("run");
    static inline const QString enrollmentQrKind = QStringLiteral("enrollmentQr");

    // A row of the run's progress list as the run ended.
    struct Step
    {
        QString title;
        QString state; // stepStateName()
        QString detail;

        friend bool operator==(const Step &, const Step &) = default;
    };

    QString kind = runKind;
    QDateTime started; // runs only
    QDateTime finished;
    QString screen;
    // Decisions take its kind and reason, never the message, whose text depends on the language
    // and the wording of the day it was written. A line written before outcomes were stored has
    // none: then "success", and for a failure its message compared with the cancel message as it
    // reads in English and in the operator's language now (the best such a line allows), with no
    // reason.
    Outcome outcome;
    QList<Step> steps; // runs only
    QString log;

    // The screen, as far as the run learned it (runs only).
    std::optional<QString> adbSerial;    // what adb -s was given
    std::optional<QString> serialNumber; // ro.serialno
    std::optional<QString> usbPort;
    std::optional<QString> model;
    std::optional<QString> android;

    // The APK.
    bool apkPublished = false; // else a local file
    std::optional<QString> apkVersion;
    std::optional<QString> apkFile;   // runs only
    std::optional<QString> apkSha256;
    std::optional<bool> apkVerified;  // runs only: matched the digest the server published
    // What the APK said of itself; the signer and its verdict for runs only.
    std::optional<QString> apkPackage;
    std::optional<qint64> apkVersionCode;
    std::optional<QString> apkSigner;
    std::optional<bool> apkSignatureVerified;

    // An enrollment QR code's own: what the code holds, never the Wi-Fi password.
    QString apkLocation;
    QString adminComponent;
    QString signerSha256;
    QString wifiSsid;
    QString wifiSecurity;
    QString locale;
    QString timeZone;
    std::optional<QString> server; // the Halvex server, for a published APK

    // What the line held that the fields above do not say, or not in the same words: a newer
    // version's keys, a value of another type, a time written otherwise. Written back as read.
    QJsonObject unknown;
    // Keys the fields would write that the line did not have (it was written before them):
    // left out again.
    QStringList absent;

    bool isRun() const { return kind == runKind; }
    bool isEnrollmentQr() const { return kind == enrollmentQrKind; }

    // "finished" as the line has it, readable or not.
    QString finishedText() const;

    static Record fromJson(const QJsonObject &line);
    QJsonObject toJson() const;
    // Its screen, outcome, steps and log: the command line's JSON report of a run.
    QJsonObject summaryJson() const;

    friend bool operator==(const Record &, const Record &) = default;
};

} // namespace History
