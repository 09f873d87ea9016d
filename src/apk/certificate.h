#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

struct x509_st;

// An X.509 certificate as stored in the APK: its DER is kept exactly, since the signer digest
// apksigner prints is over those bytes, not over a re-encoding.
class Certificate
{
public:
    static std::optional<Certificate> fromDer(QByteArrayView der);

    const QByteArray &der() const { return m_der; }
    // SHA-256 of the DER, lower-case hex, as `apksigner verify --print-certs` prints it.
    QString sha256() const;
    // The subject as RFC 2253 text with ", " between the parts, as Java prints it.
    QString subject() const;
    // Whether the DER SubjectPublicKeyInfo is this certificate's key. Keys are compared, not
    // their encodings, which may differ in optional parts.
    bool hasPublicKey(QByteArrayView subjectPublicKeyInfo) const;
    x509_st *handle() const { return m_x509.get(); }

private:
    QByteArray m_der;
    std::shared_ptr<x509_st> m_x509;
};
