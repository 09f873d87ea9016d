#include "support/apksignertool.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

ApksignerTool::ApksignerTool(QString folder)
    : m_folder(std::move(folder))
    , m_apksigner(QStandardPaths::findExecutable(QStringLiteral("apksigner")))
    , m_openssl(QStandardPaths::findExecutable(QStringLiteral("openssl")))
{
}

QString ApksignerTool::path(const QString &name) const { return QDir(m_folder).filePath(name); }

bool ApksignerTool::run(const QString &program, const QStringList &arguments, QString *output) const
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

bool ApksignerTool::makeKey(const QString &name, const QStringList &keyOptions, const QString &subject) const
{
    return run(m_openssl, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + keyOptions
                              + QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), path(name + QStringLiteral(".pem")),
                                            QStringLiteral("-out"), path(name + QStringLiteral(".x509.pem")),
                                            QStringLiteral("-subj"), subject, QStringLiteral("-days"), QStringLiteral("3650")})
        && run(m_openssl, {QStringLiteral("pkcs8"), QStringLiteral("-topk8"), QStringLiteral("-nocrypt"),
                           QStringLiteral("-in"), path(name + QStringLiteral(".pem")), QStringLiteral("-outform"),
                           QStringLiteral("DER"), QStringLiteral("-out"), path(name + QStringLiteral(".pk8"))});
}

bool ApksignerTool::makeRsaKey(const QString &name, const QString &subject) const
{
    return makeKey(name, {QStringLiteral("-newkey"), QStringLiteral("rsa:2048")}, subject);
}

bool ApksignerTool::makeEcKey(const QString &name, const QString &subject) const
{
    return makeKey(name,
                   {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:P-256")},
                   subject);
}

QStringList ApksignerTool::signer(const QString &key) const
{
    return {QStringLiteral("--key"), path(key + QStringLiteral(".pk8")), QStringLiteral("--cert"),
            path(key + QStringLiteral(".x509.pem"))};
}

bool ApksignerTool::sign(const QString &input, const QString &output, const QString &key, const QStringList &options) const
{
    return run(m_apksigner, QStringList{QStringLiteral("sign")} + signer(key) + options
                                + QStringList{QStringLiteral("--out"), output, input});
}

QString ApksignerTool::lineage(const QString &oldKey, const QString &newKey) const
{
    const QString file = path(QStringLiteral("lineage-%1-%2").arg(oldKey, newKey));
    if (!QFile::exists(file)
        && !run(m_apksigner, QStringList{QStringLiteral("rotate"), QStringLiteral("--out"), file, QStringLiteral("--old-signer")}
                                 + signer(oldKey) + QStringList{QStringLiteral("--new-signer")} + signer(newKey)))
        return {};
    return file;
}

bool ApksignerTool::signRotated(const QString &input, const QString &output, const QString &oldKey, const QString &newKey,
                                const QStringList &options) const
{
    const QString lineageFile = lineage(oldKey, newKey);
    if (lineageFile.isEmpty())
        return false;
    return run(m_apksigner, QStringList{QStringLiteral("sign")} + signer(oldKey) + QStringList{QStringLiteral("--next-signer")}
                                + signer(newKey) + QStringList{QStringLiteral("--lineage"), lineageFile} + options
                                + QStringList{QStringLiteral("--out"), output, input});
}

ApksignerTool::Verdict ApksignerTool::verify(const QString &file) const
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
