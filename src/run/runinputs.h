#pragma once

#include "discovery/screen.h"
#include "server/apksource.h"

#include <QString>

#include <optional>

// Everything a run is started with; a later change in the window applies to the next run.
struct RunInputs
{
    Screen screen;
    QString pairingCode; // 6 digits, or a QR payload's password
    std::optional<QString> manualPairAddress;
    std::optional<QString> manualConnectAddress;
    ApkSource apkSource = ApkSource::published;
    std::optional<QString> localApk;
    QString serverURL;
};
