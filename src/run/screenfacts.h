#pragma once

#include <QString>

#include <optional>

// What the run learned about the screen while checking it.
struct ScreenFacts
{
    std::optional<QString> model;
    std::optional<QString> android;
    std::optional<QString> serialNumber; // ro.serialno
    std::optional<QString> adbSerial;    // what adb -s was given
    std::optional<int> sdk;              // ro.build.version.sdk, when the screen said
};
