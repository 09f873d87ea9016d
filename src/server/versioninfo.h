#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The version endpoint's answer; each member an optional text.
struct VersionInfo
{
    std::optional<QString> versionName;
    std::optional<QString> apkUrl;
    std::optional<QString> url;
    std::optional<QString> sha256;
};

// Missing or null is absent; any other JSON type, or a body that is no JSON object, fails
// the whole decoding with a sentence in *error.
std::optional<VersionInfo> decodeVersionInfo(const QByteArray &body, QString *error);
