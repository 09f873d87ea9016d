#pragma once

#include <QString>
#include <QVersionNumber>

#include <optional>

// What one adb executable can do, read from its answers to `adb version` and `adb mdns check`
// (AdbCommands::version() and AdbCommands::mdnsCheck()). Pure text in, no process.
//
//   Debian 12's adb 29.0.6            USB only: no `pair`, no `mdns`
//   Debian's adb 34.0.5 (backports,    pairs and connects; built without mDNS, so screens on
//     Debian 13)                       the network are found only through the desktop's Avahi
//   Android's platform-tools 31+       pairs, connects and lists mDNS services itself
struct AdbAbilities
{
    // The oldest platform-tools with `adb pair`.
    static constexpr int firstPairingMajor = 31;

    // The platform-tools version, 29.0.6 from "Version 29.0.6-debian"; none when no such
    // line could be read.
    std::optional<QVersionNumber> version;
    // `adb pair` exists. When the version is unknown this stays true unless adb names a
    // protocol older than every pairing adb: a pairing attempt then decides, and its own
    // "unknown command" answer is taken as an old adb there.
    bool canPair = true;
    // adb lists mDNS services itself (`mdns check` answered "mdns daemon version ...").
    bool canDiscover = false;

    static AdbAbilities fromAnswers(const QString &versionOutput, const QString &mdnsCheckOutput);
};
