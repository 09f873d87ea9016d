#pragma once

#include "run/ownerstate.h"

#include <QString>
#include <QStringList>

// Reading who owns a screen, from the text of Android's shell commands.
namespace OwnerChecks {

// Android 7-11 have no `dpm list-owners`: they print the usage and this error, exit 0.
bool listOwnersUnsupported(const QString &listOwnersOutput);

// From `dpm list-owners` (Android 12+): "User N: admin=<package>/<class>,<flags>" lines.
OwnerState fromListOwners(const QString &output, const QString &packageName);

// From `dumpsys device_policy` (Android 7+), reading the "Device Owner:" and
// "Profile Owner (User N):" blocks only. Without the dump's header line nothing is known
// and nothing is reported, leaving the decision to Android's own refusal.
OwnerState fromDevicePolicyDump(const QString &output, const QString &packageName);

// Signed-in accounts in `dumpsys account`: the pieces between "Account {" less one.
int countAccounts(const QString &output);

// The accounts of `dumpsys account` as the operator reads them, "<name> (<type>)", each once,
// in order: what its "Account {name=..., type=...}" lines hold.
QStringList signedInAccounts(const QString &output);

// Users and profiles in `pm list users`: lines holding "UserInfo{".
int countUsers(const QString &output);

} // namespace OwnerChecks
