#pragma once

#include "adb/adbrunner.h"

#include <QStringList>

// Where the programs look for adb. The test suite builds copies of them that look only in the
// SDK that ANDROID_HOME names, so the machine's own adb never answers a test; the installed
// programs are never built that way.
inline QStringList adbCandidates()
{
#ifdef TESSARY_ADB_FROM_SDK_VARIABLES_ONLY
    return Adb::sdkCandidatePaths();
#else
    return Adb::candidatePaths();
#endif
}
