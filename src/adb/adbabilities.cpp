#include "adb/adbabilities.h"

#include "adb/listingparsers.h"

namespace {

// Every adb that pairs speaks protocol 1.0.41 ("Android Debug Bridge version 1.0.41").
constexpr int firstPairingProtocol = 41;

std::optional<QVersionNumber> platformToolsVersion(const QString &versionOutput)
{
    // "Version <platform-tools>-<build>": "Version 34.0.5-debian", "Version 35.0.2-12147458".
    const QLatin1String prefix("Version ");
    for (QStringView line : AdbText::lines(versionOutput)) {
        line = line.trimmed();
        if (!line.startsWith(prefix))
            continue;
        // Distribution builds add their own suffix ("31.0.3p1-android-tools"); a custom build
        // may print a placeholder ("y.y.y-x.x.x"), which is no version rather than version 0.
        const QVersionNumber number = QVersionNumber::fromString(line.sliced(prefix.size()));
        if (number.isNull())
            return std::nullopt;
        return number;
    }
    return std::nullopt;
}

// The N of "Android Debug Bridge version 1.0.N", if that line is there.
std::optional<int> protocolVersion(const QString &versionOutput)
{
    const QLatin1String prefix("Android Debug Bridge version ");
    for (QStringView line : AdbText::lines(versionOutput)) {
        line = line.trimmed();
        if (!line.startsWith(prefix))
            continue;
        const QVersionNumber number = QVersionNumber::fromString(line.sliced(prefix.size()));
        if (number.segmentCount() == 3 && number.majorVersion() == 1 && number.minorVersion() == 0)
            return number.microVersion();
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

AdbAbilities AdbAbilities::fromAnswers(const QString &versionOutput, const QString &mdnsCheckOutput)
{
    AdbAbilities abilities;
    abilities.version = platformToolsVersion(versionOutput);
    if (abilities.version) {
        abilities.canPair = abilities.version->majorVersion() >= firstPairingMajor;
    } else if (const std::optional<int> protocol = protocolVersion(versionOutput)) {
        abilities.canPair = *protocol >= firstPairingProtocol;
    }

    // The server's answer is one line. The client may print the server start ("* daemon not
    // running; starting now at tcp:5037", "* daemon started successfully") before it, so any
    // line counts. Everything else is a no: "ERROR: mdns daemon unavailable" (Bonjour builds
    // without mDNSResponder), "ERROR: mdns discovery disabled", an empty line (Debian's build
    // without mDNS), "adb: unknown command mdns" (29.0.6), "unknown host service".
    for (QStringView line : AdbText::lines(mdnsCheckOutput)) {
        if (line.trimmed().startsWith(QLatin1String("mdns daemon version"))) {
            abilities.canDiscover = true;
            break;
        }
    }
    return abilities;
}
