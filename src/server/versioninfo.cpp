#include "server/versioninfo.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

std::optional<VersionInfo> decodeVersionInfo(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QCoreApplication::translate("VersionAnswer", "The server's version answer is not valid JSON (%1 at byte %2).")
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QCoreApplication::translate("VersionAnswer", "The server's version answer is not a JSON object.");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    VersionInfo info;
    const std::pair<QString, std::optional<QString> *> members[] = {
        {QStringLiteral("versionName"), &info.versionName},
        {QStringLiteral("apkUrl"), &info.apkUrl},
        {QStringLiteral("url"), &info.url},
        {QStringLiteral("sha256"), &info.sha256},
    };
    for (const auto &[name, field] : members) {
        const QJsonValue value = object.value(name);
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString()) {
            *error = QCoreApplication::translate("VersionAnswer", "The server's version answer has a \"%1\" that is not text.").arg(name);
            return std::nullopt;
        }
        *field = value.toString();
    }
    return info;
}
