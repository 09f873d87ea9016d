#include "server/apksource.h"

#include <QCoreApplication>

namespace ApkSources {

QList<ApkSource> all() { return {ApkSource::published, ApkSource::localFile}; }

QString text(ApkSource source)
{
    return source == ApkSource::published ? QStringLiteral("Latest published")
                                          : QStringLiteral("Local APK file");
}

QString label(ApkSource source)
{
    return source == ApkSource::published ? QCoreApplication::translate("ApkSources", "Latest published")
                                          : QCoreApplication::translate("ApkSources", "Local APK file");
}

std::optional<ApkSource> fromText(const QString &text)
{
    for (ApkSource source : all()) {
        if (ApkSources::text(source) == text)
            return source;
    }
    return std::nullopt;
}

} // namespace ApkSources
