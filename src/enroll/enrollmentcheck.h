#pragma once

#include <QList>
#include <QString>

struct ApkInfo;

// Whether an APK, downloaded from an address, can make screens device owners through the
// enrollment QR code: what refuses it (no QR code is made) and what the operator is warned of.
struct EnrollmentCheck
{
    enum class Finding {
        // Refusals
        noAdminReceiver,
        notSigned,
        signerNotVerified,
        notWebAddress,
        addressWithPassword,
        // Warnings
        noProvisioningActivities,
        unencryptedAddress,
        notTessaryReceiver,
        testOnly,
        eapWithoutMethod,
    };
    struct Note
    {
        Finding finding;
        QString message;
    };

    QList<Note> refusals;
    QList<Note> warnings;
    // The admin receiver the QR code names, short form ("com.tessary.app/.AdminReceiver").
    QString component;
    // The current signer's certificate SHA-256, lower-case hex as apksigner prints it, and
    // the form the QR code carries.
    QString signerSha256;
    QString signerChecksum;

    bool refused() const { return !refusals.isEmpty(); }
    bool has(Finding finding) const;

    // `ownerComponent` is the admin receiver the tool itself makes device owner: of several
    // receivers, the one equal to it is chosen, else the first.
    static EnrollmentCheck run(const ApkInfo &apk, const QString &apkAddress, const QString &ownerComponent);

    // "package/.Class" where the class lies in the package, as Android's short form, else
    // "package/full.Class".
    static QString shortComponent(const QString &component);
};
