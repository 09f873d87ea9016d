#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Signs test APKs with Debian's apksigner and keys that openssl makes, in a folder of its own,
// and asks apksigner what it thinks of a file: the fixture of every test that needs a really
// signed APK.
class ApkSigning
{
public:
    // What `apksigner verify --print-certs -v` said about a file.
    struct Verdict
    {
        bool verifies = false;
        QString sha256; // Signer #1's certificate digest, lower-case hex
        QString subject;
        QString output;
    };

    static inline const char *skipReason = "needs Debian's apksigner and openssl (scripts/bootstrap.sh test installs them)";

    // Files go into `folder`, which must exist.
    explicit ApkSigning(QString folder);

    // Both tools found.
    bool available() const { return !m_apksigner.isEmpty() && !m_openssl.isEmpty(); }
    const QString &apksigner() const { return m_apksigner; }
    QString path(const QString &name) const;

    // Runs a tool to its end; on failure warns with what it printed and returns false.
    static bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    // A key and self-signed certificate: NAME.pem, NAME.x509.pem and NAME.pk8.
    bool makeKey(const QString &name, const QStringList &keyOptions, const QString &subject);
    bool makeRsaKey(const QString &name, const QString &subject);
    // apksigner's arguments naming that key.
    QStringList signer(const QString &key) const;
    // `apksigner sign` with that key (and `extra` arguments) from `input` to `output`, both in the folder.
    bool sign(const QString &input, const QString &output, const QString &key, const QStringList &extra = {});
    Verdict verdict(const QString &file) const;

    static bool write(const QString &file, const QByteArray &bytes);
    static QByteArray contents(const QString &file);

private:
    QString m_folder;
    QString m_apksigner;
    QString m_openssl;
};
