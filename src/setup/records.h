#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <optional>

// One Android display the tool knows of. Identified across discovery passes by id.
struct Screen
{
    QString id;
    QString label;
    std::optional<QString> pairingAddress;
    std::optional<QString> connectAddress;
    std::optional<QString> adbSerial;
    bool isUSB = false;
    // What tells the physical screen apart: its serial number (the USB serial, or the one
    // inside an mDNS-named serial "adb-SERIAL-…") and, over USB, its port ("1-4").
    std::optional<QString> serialNumber = std::nullopt;
    std::optional<QString> usbPort = std::nullopt;

    friend bool operator==(const Screen &, const Screen &) = default;
};

enum class StepState { pending, running, done, warning, failed };

QString stepStateName(StepState state); // "pending", "running", ...

// One line of the progress list.
struct Step
{
    QUuid id;
    QString title;
    StepState state = StepState::pending;
    QString detail;
    // When the step last began running, on the monotonic clock (the window counts from it).
    std::chrono::steady_clock::time_point runningSince{};

    friend bool operator==(const Step &, const Step &) = default;
};

// Where the APK to install comes from. The text is both the display text and the identity.
enum class ApkSource { published, localFile };

namespace ApkSources {
QList<ApkSource> all();
QString text(ApkSource source);
// What the window shows for `source`, in the operator's language; the stored text stays text().
QString label(ApkSource source);
// Exactly "Latest published" or "Local APK file"; any other text (other case included) is nothing.
std::optional<ApkSource> fromText(const QString &text);
} // namespace ApkSources

namespace Steps {
enum Position {
    pair = 0,
    connect = 1,
    check = 2,
    getApp = 3,
    install = 4,
    deviceOwner = 5,
    playProtect = 6,
    verify = 7,
    start = 8,
};
// The nine titles, in order.
QStringList titles();
// The nine steps of a new run: new ids, all pending, no details.
QList<Step> fresh();
} // namespace Steps
