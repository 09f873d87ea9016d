#pragma once

#include <QString>
#include <QStringList>

// Debian's apksigner and openssl as the tests run them: keys that openssl makes, APKs that
// apksigner signs (key rotation included), and what `apksigner verify --print-certs -v` says.
// Every file lives in the folder given. Tests that need them skip when they are missing.
class ApksignerTool
{
public:
    static constexpr const char *skipReason =
        "needs Debian's apksigner and openssl (scripts/bootstrap.sh test installs them)";

    explicit ApksignerTool(QString folder);

    bool available() const { return !m_apksigner.isEmpty() && !m_openssl.isEmpty(); }
    const QString &apksigner() const { return m_apksigner; }
    const QString &openssl() const { return m_openssl; }
    QString path(const QString &name) const;

    // Runs a tool to its end; on failure it warns with what the tool printed.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;
    // NAME.pem, NAME.x509.pem and NAME.pk8 in the folder.
    bool makeKey(const QString &name, const QStringList &keyOptions, const QString &subject) const;
    bool makeRsaKey(const QString &name, const QString &subject) const;
    bool makeEcKey(const QString &name, const QString &subject) const;
    // apksigner's --key and --cert of a key made here.
    QStringList signer(const QString &key) const;
    // `apksigner sign` of input into output with the key and further options.
    bool sign(const QString &input, const QString &output, const QString &key, const QStringList &options = {}) const;
    // A lineage file from oldKey to newKey (`apksigner rotate`), made once.
    QString lineage(const QString &oldKey, const QString &newKey) const;
    // Signed with newKey and the lineage from oldKey: a v3 key rotation.
    bool signRotated(const QString &input, const QString &output, const QString &oldKey, const QString &newKey,
                     const QStringList &options = {}) const;

    // What `apksigner verify --print-certs -v` said about a file.
    struct Verdict
    {
        bool verifies = false;
        QString sha256; // Signer #1
        QString subject;
        QString output;
    };
    Verdict verify(const QString &file) const;

private:
    QString m_folder;
    QString m_apksigner;
    QString m_openssl;
};
