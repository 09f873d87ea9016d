#pragma once

#include <QStringList>

// Who owns a screen, as Android's shell commands tell it.
struct OwnerState
{
    // Tessary's exact package is the device owner (a profile owner does not count).
    bool alreadyOwner = false;
    // Packages other than Tessary that are device or profile owner of some user: Android
    // refuses a second owner, so any of them blocks enrollment.
    QStringList otherOwners;

    bool hasOtherOwner() const { return !otherOwners.isEmpty(); }
};
