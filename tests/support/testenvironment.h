#pragma once

#include <QString>
#include <QStringList>

namespace TestEnvironment {

// Points HOME and the XDG folders at a fresh temporary folder and clears ANDROID_HOME and
// ANDROID_SDK_ROOT, so preferences, the APK cache and adb lookups never touch the real
// user's files. Call first thing in initTestCase(). Returns the folder.
QString isolate();

// A fresh empty folder under the isolated root.
QString freshFolder(const QString &name);

// Where a model under test looks for adb: only the SDK that ANDROID_HOME (or
// ANDROID_SDK_ROOT) names, never the machine's own /usr/bin/adb.
QStringList adbCandidates();

} // namespace TestEnvironment
