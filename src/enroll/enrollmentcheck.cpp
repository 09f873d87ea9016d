#include "enroll/enrollmentcheck.h"

#include "apk/apkinfo.h"
#include "enroll/enrollmentmessages.h"
#include "server/serveraddress.h"

#include <QUrl>

namespace {

// "package/.Class" and "package/package.Class" name the same receiver.
QString fullComponent(const QString &component)
{
    const qsizetype slash = component.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return component;
    const QString package = component.first(slash);
    const QString className = component.sliced(slash + 1);
    return className.startsWith(QLatin1Char('.')) ? package + QLatin1Char('/') + package + className : component;
}

} // namespace

bool EnrollmentCheck::has(Finding finding) const
{
    for (const QList<Note> *notes : {&refusals, &warnings}) {
        for (const Note &note : *notes) {
            if (note.finding == finding)
                return true;
        }
    }
    return false;
}

QString EnrollmentCheck::shortComponent(const QString &component)
{
    const QString full = fullComponent(component);
    const qsizetype slash = full.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return full;
    const QString package = full.first(slash);
    const QString className = full.sliced(slash + 1);
    if (className.startsWith(package + QLatin1Char('.')))
        return package + QLatin1Char('/') + className.sliced(package.size());
    return full;
}

EnrollmentCheck EnrollmentCheck::run(const ApkInfo &apk, const QString &apkAddress, const QString &ownerComponent)
{
    using namespace EnrollmentMessages;
    EnrollmentCheck check;

    if (apk.adminReceivers.isEmpty()) {
        check.refusals << Note{Finding::noAdminReceiver, noAdminReceiver};
    } else {
        QString chosen = apk.adminReceivers.first();
        for (const QString &receiver : apk.adminReceivers) {
            if (fullComponent(receiver) == fullComponent(ownerComponent))
                chosen = receiver;
        }
        check.component = shortComponent(chosen);
        if (fullComponent(chosen) != fullComponent(ownerComponent))
            check.warnings << Note{Finding::notTessaryReceiver,
                                   QString(notTessaryReceiver).arg(check.component, shortComponent(ownerComponent))};
    }

    // Android compares the checksum with the certificate it sees: the newest scheme's signer.
    if (const ApkSigner *signer = apk.currentSigner()) {
        check.signerSha256 = signer->certificateSha256;
        check.signerChecksum = ApkSigner::qrChecksum(signer->certificateSha256);
    }
    if (apk.signers.isEmpty())
        check.refusals << Note{Finding::notSigned, notSigned};
    else if (!apk.verified)
        check.refusals << Note{Finding::signerNotVerified, QString(signerNotVerified).arg(apk.problems.join(QLatin1Char(' ')))};

    // As typed: QUrl's tolerant mode would make "halvex.example.com/app.apk" a relative path.
    const QUrl address(apkAddress.trimmed(), QUrl::StrictMode);
    const bool web = address.isValid() && (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))
                     && !address.host().isEmpty();
    if (!web)
        check.refusals << Note{Finding::notWebAddress, QString(notWebAddress).arg(ServerAddress::masked(apkAddress))};
    else if (!address.userInfo().isEmpty())
        check.refusals << Note{Finding::addressWithPassword, addressWithPassword};
    else if (address.scheme() == QLatin1String("http"))
        check.warnings << Note{Finding::unencryptedAddress, unencryptedAddress};

    // Android 12 and newer ask the app for the provisioning mode and its policy compliance;
    // an app without both activities fails there (ManagedProvisioning's own check).
    if (apk.provisioningModeActivities.isEmpty() || apk.policyComplianceActivities.isEmpty())
        check.warnings << Note{Finding::noProvisioningActivities, noProvisioningActivities};
    if (apk.testOnly)
        check.warnings << Note{Finding::testOnly, testOnly};
    return check;
}
