#pragma once

#include "setup/records.h"

#include <QString>

#include <optional>

// The operator's stored choices (QSettings: organisation "Tessary", application
// "TessarySetup"). Every setter writes through at once, so two windows and the command
// line see the same values.
namespace Preferences {

inline const QString serverURLKey = QStringLiteral("serverURL");
inline const QString apkSourceKey = QStringLiteral("apkSource");
inline const QString localApkPathKey = QStringLiteral("localApkPath");
inline const QString adbPathKey = QStringLiteral("adbPath");
inline const QString maxParallelRunsKey = QStringLiteral("maxParallelRuns");

constexpr int defaultMaxParallelRuns = 4;

// The build-time default until the operator stores one; an empty stored text is kept.
QString serverURL();
void setServerURL(const QString &url);

ApkSource apkSource(); // "Latest published" unless "Local APK file" is stored
void setApkSource(ApkSource source);

std::optional<QString> localApkPath();
void setLocalApkPath(const std::optional<QString> &path);

// The adb the operator chose; looked at before the usual places.
std::optional<QString> adbPath();
void setAdbPath(const std::optional<QString> &path);

// At least 1; anything unreadable falls back to the default.
int maxParallelRuns();
void setMaxParallelRuns(int runs);

} // namespace Preferences
