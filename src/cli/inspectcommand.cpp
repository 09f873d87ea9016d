#include "cli/inspectcommand.h"

#include "apk/apkinfo.h"
#include "base/terminaltext.h"
#include "run/apkchecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace InspectCommand {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("InspectCommand", text); }

QString qrWord(ApkChecks::Routes::Qr qr)
{
    switch (qr) {
    case ApkChecks::Routes::Qr::yes: return QStringLiteral("yes");
    case ApkChecks::Routes::Qr::upToAndroid11: return QStringLiteral("android7to11");
    case ApkChecks::Routes::Qr::no: return QStringLiteral("no");
    }
    return {};
}

QJsonValue textOrNull(const QString &text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }

// Label and value in two columns; a value's further lines under its first, each line safe
// for the terminal (subjects and names come from the file).
void printRows(const QList<ApkChecks::Row> &rows, QTextStream &out)
{
    qsizetype width = 0;
    for (const ApkChecks::Row &row : rows)
        width = qMax(width, row.label.size() + 1);
    for (const ApkChecks::Row &row : rows) {
        const QStringList lines = row.value.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out << (i == 0 ? (row.label + QLatin1Char(':')).leftJustified(width + 2) : QString(width + 2, QLatin1Char(' ')))
                << TerminalText::field(lines[i]) << '\n';
        }
    }
}

} // namespace

QJsonObject report(const QString &path, const ApkInfo &info)
{
    QJsonArray signers;
    for (const ApkSigner &signer : info.signers) {
        signers.append(QJsonObject{
            {QStringLiteral("scheme"), signer.schemeName()},
            {QStringLiteral("sha256"), signer.certificateSha256},
            {QStringLiteral("fingerprint"), ApkSigner::fingerprint(signer.certificateSha256)},
            {QStringLiteral("qrChecksum"), ApkSigner::qrChecksum(signer.certificateSha256)},
            {QStringLiteral("subject"), signer.subject},
            {QStringLiteral("minSdk"), signer.minSdk},
            {QStringLiteral("maxSdk"), signer.maxSdk},
            {QStringLiteral("lineage"), QJsonArray::fromStringList(signer.lineageSha256)},
        });
    }
    const ApkSigner *current = info.currentSigner();
    const ApkChecks::Routes routes = ApkChecks::routes(info);
    return {
        {QStringLiteral("file"), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())},
        {QStringLiteral("readable"), true},
        {QStringLiteral("error"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("package"), info.packageName},
        {QStringLiteral("versionCode"), double(info.versionCode)},
        {QStringLiteral("versionName"), info.versionName},
        {QStringLiteral("minSdk"), info.minSdk},
        {QStringLiteral("targetSdk"), info.targetSdk},
        {QStringLiteral("testOnly"), info.testOnly},
        {QStringLiteral("debuggable"), info.debuggable},
        {QStringLiteral("adminReceivers"), QJsonArray::fromStringList(info.adminReceivers)},
        {QStringLiteral("provisioningModeActivities"), QJsonArray::fromStringList(info.provisioningModeActivities)},
        {QStringLiteral("policyComplianceActivities"), QJsonArray::fromStringList(info.policyComplianceActivities)},
        {QStringLiteral("signers"), signers},
        {QStringLiteral("currentSigner"), current ? QJsonValue(current->certificateSha256) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("verified"), info.verified},
        {QStringLiteral("problems"), QJsonArray::fromStringList(info.problems)},
        {QStringLiteral("deviceOwner"),
         QJsonObject{{QStringLiteral("adb"), routes.adb},
                     {QStringLiteral("adbProblem"), textOrNull(routes.adbProblem)},
                     {QStringLiteral("qr"), qrWord(routes.qr)},
                     {QStringLiteral("qrProblem"), textOrNull(routes.qrProblem)}}},
        {QStringLiteral("usable"), routes.adb},
    };
}

int run(const QString &path, bool json, QTextStream &out, QTextStream &err)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        err << "tessary-setup: " << tr("no such APK file: %1").arg(TerminalText::field(path)) << '\n' << Qt::flush;
        return 2;
    }
    if (!file.isFile()) {
        err << "tessary-setup: " << tr("not a readable file: %1").arg(TerminalText::field(path)) << '\n' << Qt::flush;
        return 2;
    }
    const ApkResult<ApkInfo> read = ApkChecks::readNow(path);
    if (!read) {
        if (json) {
            const QJsonObject failed{{QStringLiteral("file"), QDir::toNativeSeparators(file.absoluteFilePath())},
                                     {QStringLiteral("readable"), false},
                                     {QStringLiteral("error"), read.error().message},
                                     {QStringLiteral("usable"), false}};
            out << QJsonDocument(failed).toJson(QJsonDocument::Indented) << Qt::flush;
        }
        err << TerminalText::field(read.error().message) << '\n' << Qt::flush;
        return 1;
    }
    const ApkInfo &info = read.value();
    const bool usable = ApkChecks::routes(info).adb;
    if (json) {
        out << QJsonDocument(report(path, info)).toJson(QJsonDocument::Indented) << Qt::flush;
        return usable ? 0 : 1;
    }
    QList<ApkChecks::Row> rows{{tr("File"), QDir::toNativeSeparators(file.fileName())}};
    rows += ApkChecks::summary(info);
    printRows(rows, out);
    out << '\n' << TerminalText::field(ApkChecks::usability(info)) << '\n' << Qt::flush;
    return usable ? 0 : 1;
}

} // namespace InspectCommand
