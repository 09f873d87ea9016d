#include "support/apksigning.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

ApkSigning::ApkSigning(QString folder)
    : m_folder(std::move(folder))
    , m_apksigner(QStandardPaths::findExecutable(QStringLiteral("apksigner")))
    , m_openssl(QStandardPaths::findExecutable(QStringLiteral("openssl")))
{
}

QString ApkSigning::path(const QString &name) const { return QDir(m_folder).filePath(name); }

bool ApkSigning::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << "$" << program << arguments.join(QLatin1Char(' ')) << "\n" << text;
        return false;
    }
    return true;
}

bool ApkSigning::makeKey(const QString &name, const QStringList &keyOptions, const QString &subject)
{
    return run(m_openssl, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + keyOptions
                              + QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), path(name + QStringLiteral(".pem")),
                                            QStringLiteral("-out"), path(name + QStringLiteral(".x509.pem")),
                                            QStringLiteral("-subj"), subject, QStringLiteral("-days"), QStringLiteral("3650")})
        && run(m_openssl, {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-nocrypt"),
                           QStringLiteral("-in"), path(name + QStringLiteral(".pem")), QStringLiteral("-outform"),
                           QStringLiteral("DER"), QStringLiteral("-out"), path(name + QStringLiteral(".pk8"))});
}

bool ApkSigning::makeRsaKey(const QString &name, const QString &subject)
{
    return makeKey(name, {QStringLiteral("-newkey"), QStringLiteral("rsa:2048")}, subject);
}

QStringList ApkSigning::signer(const QString &key) const
{
    return {QStringLiteral("--key"), path(key + QStringLiteral(".pk8")), QStringLiteral("--cert"),
            path(key + QStringLiteral(".x509.pem"))};
}

bool ApkSigning::sign(const QString &input, const QString &output, const QString &key, const QStringList &extra)
{
    return run(m_apksigner, QStringList{QStringLiteral("sign")} + signer(key) + extra
                                + QStringList{QStringLiteral("--out"), path(output), path(input)});
}

ApkSigning::Verdict ApkSigning::verdict(const QString &file) const
{
    Verdict verdict;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_apksigner, {QStringLiteral("verify"), QStringLiteral("--print-certs"), QStringLiteral("-v"), file});
    process.waitForFinished(120000);
    verdict.output = QString::fromLocal8Bit(process.readAll());
    verdict.verifies = process.exitCode() == 0 && verdict.output.startsWith(QLatin1String("Verifies"));
    verdict.sha256 = QRegularExpression(QStringLiteral("^Signer #1 certificate SHA-256 digest: ([0-9a-f]{64})$"),
                                        QRegularExpression::MultilineOption)
                         .match(verdict.output)
                         .captured(1);
    verdict.subject = QRegularExpression(QStringLiteral("^Signer #1 certificate DN: (.*)$"), QRegularExpression::MultilineOption)
                          .match(verdict.output)
                          .captured(1);
    return verdict;
}

bool ApkSigning::write(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

QByteArray ApkSigning::contents(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
