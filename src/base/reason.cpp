#include "base/reason.h"

#include <iterator>
#include <utility>

namespace {

constexpr std::pair<Reason, const char *> reasonCodes[] = {
    {Reason::none, "none"},
    {Reason::wrongCode, "wrongCode"},
    {Reason::nothingAnswered, "nothingAnswered"},
    {Reason::pairingUnanswered, "pairingUnanswered"},
    {Reason::oldAdb, "oldAdb"},
    {Reason::noConnectPort, "noConnectPort"},
    {Reason::connectFailed, "connectFailed"},
    {Reason::unauthorized, "unauthorized"},
    {Reason::screenStopped, "screenStopped"},
    {Reason::anotherOwner, "anotherOwner"},
    {Reason::accountsPresent, "accountsPresent"},
    {Reason::extraUsers, "extraUsers"},
    {Reason::downloadFailed, "downloadFailed"},
    {Reason::apkUnverified, "apkUnverified"},
    {Reason::noLocalApk, "noLocalApk"},
    {Reason::localApkMissing, "localApkMissing"},
    {Reason::installFailed, "installFailed"},
    {Reason::storageFull, "storageFull"},
    {Reason::differentKey, "differentKey"},
    {Reason::downgradeKept, "downgradeKept"},
    {Reason::alreadySetUp, "alreadySetUp"},
    {Reason::androidRefused, "androidRefused"},
    {Reason::notOwnerAfterAll, "notOwnerAfterAll"},
    {Reason::playProtectFailed, "playProtectFailed"},
    {Reason::startFailed, "startFailed"},
    {Reason::notAnApk, "notAnApk"},
    {Reason::signatureInvalid, "signatureInvalid"},
    {Reason::otherApp, "otherApp"},
    {Reason::noOwnerReceiver, "noOwnerReceiver"},
    {Reason::needsNewerAndroid, "needsNewerAndroid"},
    {Reason::signerChanged, "signerChanged"},
    {Reason::testBuild, "testBuild"},
    {Reason::notScanned, "notScanned"},
    {Reason::cancelled, "cancelled"},
};
static_assert(std::size(reasonCodes) == std::size_t(Reason::cancelled) + 1, "every reason has its code");

} // namespace

namespace Reasons {

QString code(Reason reason)
{
    for (const auto &[each, code] : reasonCodes) {
        if (each == reason)
            return QLatin1String(code);
    }
    return QStringLiteral("none");
}

std::optional<Reason> fromCode(const QString &code)
{
    for (const auto &[each, name] : reasonCodes) {
        if (code == QLatin1String(name))
            return each;
    }
    return std::nullopt;
}

} // namespace Reasons
