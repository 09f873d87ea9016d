#pragma once

#include <QString>

// Reading who owns a screen, from the text of Android's shell commands.
struct OwnerState
{
    bool anyOwner = false;     // some app is device owner
    bool alreadyOwner = false; // that app is Tessary
};

namespace OwnerChecks {

// Android 7-11 have no `dpm list-owners`: they print the usage and this error, exit 0.
bool listOwnersUnsupported(const QString &listOwnersOutput);

// From `dpm list-owners` (Android 12+).
OwnerState fromListOwners(const QString &output, const QString &packageName);

// From `dumpsys device_policy` (Android 7+), reading the "Device Owner:" block only.
// Without the dump's header line the state is unknown and reads as no owner at all,
// leaving the decision to Android's own refusal.
OwnerState fromDevicePolicyDump(const QString &output, const QString &packageName);

// Signed-in accounts in `dumpsys account`: the pieces between "Account {" less one.
int countAccounts(const QString &output);

// Users and profiles in `pm list users`: lines holding "UserInfo{".
int countUsers(const QString &output);

} // namespace OwnerChecks
