#pragma once

#include <QString>

#include <optional>

// The few fields of os-release(5) that say which distribution this is.
struct OsRelease
{
    QString id;              // ID: "debian", "ubuntu"; "linux" when the file does not say
    QString versionId;       // VERSION_ID: "12"; empty on Debian testing and unstable
    QString versionCodename; // VERSION_CODENAME: "bookworm"

    // The file's text: KEY=value lines, values bare or in single or double quotes (with
    // backslash escapes in double quotes); comments, blank and malformed lines are skipped.
    static OsRelease parse(const QString &text);
    // /etc/os-release, else /usr/lib/os-release, read once.
    static const OsRelease &thisSystem();

    // The Debian release: 12 for bookworm. Testing and unstable, which carry no VERSION_ID,
    // count as newer than every release. None when this is not Debian.
    std::optional<int> debianRelease() const;
};
