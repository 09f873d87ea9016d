#include "base/osrelease.h"

#include <QFile>

#include <limits>

namespace {

QString unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('\'') && value.back() == QLatin1Char('\''))
        return value.sliced(1, value.size() - 2).toString();
    if (value.size() < 2 || value.front() != QLatin1Char('"') || value.back() != QLatin1Char('"'))
        return value.toString();
    // Shell rules: inside double quotes a backslash escapes only $ " \ and `.
    const QStringView inner = value.sliced(1, value.size() - 2);
    QString result;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size()
            && QStringView(u"$\"\\`").contains(inner[i + 1]))
            ++i;
        result += inner[i];
    }
    return result;
}

} // namespace

OsRelease OsRelease::parse(const QString &text)
{
    OsRelease release;
    release.id = QStringLiteral("linux");
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        const QStringView key = line.first(equals);
        const QString value = unquoted(line.sliced(equals + 1));
        if (key == QLatin1String("ID"))
            release.id = value;
        else if (key == QLatin1String("VERSION_ID"))
            release.versionId = value;
        else if (key == QLatin1String("VERSION_CODENAME"))
            release.versionCodename = value;
    }
    return release;
}

const OsRelease &OsRelease::thisSystem()
{
    static const OsRelease release = [] {
        for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                return parse(QString::fromUtf8(file.readAll()));
        }
        return parse({});
    }();
    return release;
}

std::optional<int> OsRelease::debianRelease() const
{
    if (id != QLatin1String("debian"))
        return std::nullopt;
    bool numeric = false;
    const int major = versionId.section(QLatin1Char('.'), 0, 0).toInt(&numeric);
    if (numeric)
        return major;
    static const QStringList releases{QStringLiteral("buster"), QStringLiteral("bullseye"),
                                      QStringLiteral("bookworm"), QStringLiteral("trixie")};
    if (const qsizetype index = releases.indexOf(versionCodename); index >= 0)
        return 10 + int(index);
    return std::numeric_limits<int>::max();
}
