#pragma once

#include "server/signerpin.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The signers trusted per Halvex server, trust on first use: kept in the settings (organisation
// "Tessary", application "TessarySetup", array "trustedSigners"), shared by the window and the
// command line, which both write it: whoever sets up a published build first pins its signer.
// Every call reads the settings afresh, so two processes see each other's pins.
class SignerPins : public QObject
{
    Q_OBJECT
public:
    static inline const QString settingsKey = QStringLiteral("trustedSigners");

    // The address a pin is kept under: the typed address without its password, its slashes
    // at either end, a default port or case differences in scheme and host.
    static QString serverKey(const QString &serverURL);
    static QString originName(SignerPin::Origin origin); // "firstUse", "accepted", "rotated"

    explicit SignerPins(QObject *parent = nullptr);

    QList<SignerPin> all() const;
    std::optional<SignerPin> find(const QString &serverURL) const;

    // Trust on first use: `pin` becomes its server's unless the server has one already (another
    // run or process may have pinned meanwhile). True when it was stored.
    bool trustFirst(SignerPin pin);
    // A verified key rotation from the server's key to pin.sha256: it takes the old one's place.
    void rotate(SignerPin pin);
    // The operator trusts `sha256` for the server from now on. When it is the key a build was
    // refused for, what is known of that build is kept with it; without any pin it is trusted
    // before the first build is seen.
    void accept(const QString &serverURL, const QString &sha256);
    void forget(const QString &serverURL);
    // A build signed by another key than the trusted one was refused.
    void noteRefused(const QString &serverURL, const SignerPin::Refused &refused);

Q_SIGNALS:
    void changed();

private:
    void store(const QList<SignerPin> &pins);
};
