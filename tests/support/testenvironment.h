#pragma once

#include <QString>

namespace TestEnvironment {

// Points HOME and the XDG folders at a fresh temporary folder and clears ANDROID_HOME and
// ANDROID_SDK_ROOT, so preferences, the APK cache and adb lookups never touch the real
// user's files. Call first thing in initTestCase(). Returns the folder.
QString isolate();

// A fresh empty folder under the isolated root.
QString freshFolder(const QString &name);

} // namespace TestEnvironment
