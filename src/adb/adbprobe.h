#pragma once

#include "adb/adbabilities.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QString>

// What an executable answers as an adb: `adb version`, then `adb mdns check`. A file that
// does not answer as adb does is refused with the reason.
struct AdbProbe
{
    Q_DECLARE_TR_FUNCTIONS(AdbProbe)

public:
    bool isAdb = false;
    QString versionLine; // "Android Debug Bridge version 1.0.41"
    AdbAbilities abilities;
    QString refusal; // why it is no adb; empty when it is one

    // The children die with `owner`, and the probe then ends: not an adb, with no refusal.
    static QCoro::Task<AdbProbe> run(QString path, QObject *owner = nullptr);
    // "Version 35.0.2 · pairs · finds screens itself", as the preferences show it.
    QString description() const;
};
