#include "run/apkchecks.h"

#include "adb/adbcommands.h"
#include "apk/apkmessages.h"
#include "apk/apkreader.h"
#include "base/messages.h"
#include "base/sha256.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

namespace ApkChecks {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("ApkChecks", text); }

const QString provisioningModeAction = QStringLiteral("GET_PROVISIONING_MODE");
const QString policyComplianceAction = QStringLiteral("ADMIN_POLICY_COMPLIANCE");

// The signers as the operator reads them: one entry per certificate, with every scheme that
// carries it ("v2, v3"), the current signer first.
struct ShownSigner
{
    const ApkSigner *signer;
    QStringList schemes;
};

QList<ShownSigner> shownSigners(const ApkInfo &info)
{
    QList<ShownSigner> shown;
    const ApkSigner *current = info.currentSigner();
    auto add = [&shown](const ApkSigner &signer) {
        for (ShownSigner &each : shown) {
            if (each.signer->certificateSha256 == signer.certificateSha256) {
                if (!each.schemes.contains(signer.schemeName()))
                    each.schemes << signer.schemeName();
                return;
            }
        }
        shown.append({&signer, {signer.schemeName()}});
    };
    if (current)
        add(*current);
    for (const ApkSigner &signer : info.signers)
        add(signer);
    for (ShownSigner &each : shown)
        std::sort(each.schemes.begin(), each.schemes.end());
    return shown;
}

QString shortComponents(const QStringList &components)
{
    QStringList shown;
    for (const QString &component : components)
        shown << shortComponent(component);
    return shown.join(QStringLiteral(", "));
}

QStringList missingActivities(const ApkInfo &info)
{
    QStringList missing;
    if (info.provisioningModeActivities.isEmpty())
        missing << provisioningModeAction;
    if (info.policyComplianceActivities.isEmpty())
        missing << policyComplianceAction;
    return missing;
}

// Why the APK can never become device owner here, whatever the screen.
std::optional<std::pair<Reason, QString>> basicProblem(const ApkInfo &info)
{
    if (!info.verified)
        return std::pair{Reason::signatureInvalid,
                         Messages::signatureInvalid(info.problems.value(0, QString(ApkMessages::notSigned)))};
    if (info.packageName != AdbCommands::packageName)
        return std::pair{Reason::otherApp, Messages::otherApp(info.packageName)};
    if (!hasOwnerReceiver(info))
        return std::pair{Reason::noOwnerReceiver, Messages::noOwnerReceiver(AdbCommands::adminComponent)};
    return std::nullopt;
}

} // namespace

ApkResult<ApkInfo> readNow(const QString &path)
{
    const QString label = QFileInfo(path).fileName();
    QString error;
    const std::optional<ByteSource> source = ByteSource::openFile(path, &error);
    if (!source)
        return ApkError{ApkError::Reason::Unreadable, QString(ApkMessages::unreadableApk).arg(label, error)};
    return ApkReader::readSource(*source, label, ApkReader::Options());
}

QCoro::Task<ApkResult<ApkInfo>> read(QString path)
{
    QFuture<ApkResult<ApkInfo>> reading = QtConcurrent::run([path] {
        ApkResult<ApkInfo> result = readNow(path);
        // A pool thread may outlive the program's end: OpenSSL's state for it goes now.
        Sha256::releaseThreadState();
        return result;
    });
    co_return co_await reading;
}

QString expandedComponent(const QString &component)
{
    const qsizetype slash = component.indexOf(QLatin1Char('/'));
    if (slash <= 0 || component.size() <= slash + 1 || component.at(slash + 1) != QLatin1Char('.'))
        return component;
    return component.left(slash + 1) + component.left(slash) + component.mid(slash + 1);
}

QString shortComponent(const QString &component)
{
    const qsizetype slash = component.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return component;
    const QString prefix = component.left(slash) + QLatin1Char('.');
    const QString className = component.mid(slash + 1);
    if (!className.startsWith(prefix) || className.size() == prefix.size())
        return component;
    return component.left(slash + 1) + className.mid(prefix.size() - 1);
}

bool hasOwnerReceiver(const ApkInfo &info)
{
    return info.adminReceivers.contains(expandedComponent(AdbCommands::adminComponent));
}

QString androidName(int sdk)
{
    static const std::pair<int, const char *> releases[] = {
        {14, "4.0"}, {15, "4.0.3"}, {16, "4.1"}, {17, "4.2"}, {18, "4.3"}, {19, "4.4"}, {20, "4.4W"},
        {21, "5.0"}, {22, "5.1"},   {23, "6.0"}, {24, "7.0"}, {25, "7.1"}, {26, "8.0"}, {27, "8.1"},
        {28, "9"},   {29, "10"},    {30, "11"},  {31, "12"},  {32, "12L"}, {33, "13"},  {34, "14"},
        {35, "15"},  {36, "16"},
    };
    for (const auto &[level, name] : releases) {
        if (level == sdk)
            return QLatin1String(name);
    }
    return QStringLiteral("API level %1").arg(sdk);
}

QString versionText(const ApkInfo &info)
{
    if (info.versionName.isEmpty())
        return QString::number(info.versionCode);
    return QStringLiteral("%1 (%2)").arg(Messages::shownVersion(info.versionName)).arg(info.versionCode);
}

QString shortFingerprint(const QString &sha256Hex)
{
    const QString full = ApkSigner::fingerprint(sha256Hex);
    if (full.size() < 12)
        return full;
    return full.left(5) + QStringLiteral(":\u2026:") + full.right(2);
}

std::pair<QString, QString> distinctFingerprints(const QString &first, const QString &second)
{
    const QString a = ApkSigner::fingerprint(first);
    const QString b = ApkSigner::fingerprint(second);
    // Pairs of "XX:" from the start, at least two, until the two differ.
    for (qsizetype pairs = 2; pairs * 3 - 1 < qMin(a.size(), b.size()); ++pairs) {
        const qsizetype length = pairs * 3 - 1;
        if (a.left(length) != b.left(length))
            return {a.left(length) + QStringLiteral(":\u2026"), b.left(length) + QStringLiteral(":\u2026")};
    }
    return {a, b};
}

std::optional<QString> parseDigest(const QString &text)
{
    QString hex = text.trimmed();
    hex.remove(QLatin1Char(':'));
    static const QRegularExpression digest(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!digest.match(hex).hasMatch())
        return std::nullopt;
    return hex.toLower();
}

QString wrapFingerprints(const QString &text)
{
    static const QRegularExpression fingerprint(QStringLiteral("^(?:[0-9A-F]{2}:){31}[0-9A-F]{2}$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (fingerprint.match(line).hasMatch())
            line = line.left(47) + QStringLiteral(":\n") + line.mid(48);
    }
    return lines.join(QLatin1Char('\n'));
}

QString detail(const ApkInfo &info)
{
    const ApkSigner *signer = info.currentSigner();
    return Messages::apkDetail(versionText(info), signer ? shortFingerprint(signer->certificateSha256) : QStringLiteral("-"));
}

QStringList logLines(const ApkInfo &info)
{
    QStringList lines;
    lines << QStringLiteral("APK: package %1, version %2, minSdk %3 (Android %4), targetSdk %5")
                 .arg(info.packageName, versionText(info))
                 .arg(info.minSdk)
                 .arg(androidName(info.minSdk))
                 .arg(info.targetSdk);
    lines << (info.adminReceivers.isEmpty()
                  ? QStringLiteral("Device-admin receivers: none")
                  : QStringLiteral("Device-admin receivers: ") + shortComponents(info.adminReceivers));
    if (info.debuggable || info.testOnly)
        lines << QStringLiteral("Build flags:%1%2")
                     .arg(info.debuggable ? QStringLiteral(" debuggable") : QString(),
                          info.testOnly ? QStringLiteral(" testOnly") : QString());
    for (const ShownSigner &shown : shownSigners(info)) {
        const ApkSigner &signer = *shown.signer;
        lines << QStringLiteral("Signer (%1): SHA-256 %2, %3")
                     .arg(shown.schemes.join(QStringLiteral(", ")), ApkSigner::fingerprint(signer.certificateSha256),
                          signer.subject.isEmpty() ? QStringLiteral("no subject") : signer.subject);
        if (signer.lineageSha256.size() > 1) {
            QStringList lineage;
            for (const QString &each : signer.lineageSha256)
                lineage << ApkSigner::fingerprint(each);
            lines << QStringLiteral("  Key rotation, oldest first: ") + lineage.join(QStringLiteral(" -> "));
        }
    }
    if (info.verified)
        lines << QStringLiteral("Signature verified");
    else
        lines << QStringLiteral("Signature does not verify: ") + info.problems.join(QLatin1Char(' '));
    return lines;
}

std::optional<Verdict> refusal(const ApkResult<ApkInfo> &read, std::optional<int> screenSdk,
                                              const QString &screenAndroid)
{
    if (!read) {
        if (read.error().reason == ApkError::Reason::Unreadable)
            return Verdict::failure(Reason::notAnApk, read.error().message + QLatin1Char('.') + Messages::nothingInstalled());
        return Verdict::failure(Reason::notAnApk, Messages::notAnApk(read.error().message) + Messages::nothingInstalled());
    }
    const ApkInfo &info = read.value();
    if (const auto problem = basicProblem(info))
        return Verdict::failure(problem->first, problem->second + Messages::nothingInstalled());
    if (screenSdk && info.minSdk > *screenSdk) {
        const QString screen = screenAndroid.isEmpty() ? androidName(*screenSdk) : screenAndroid;
        return Verdict::failure(Reason::needsNewerAndroid,
                                Messages::needsNewerAndroid(androidName(info.minSdk), screen) + Messages::nothingInstalled());
    }
    return std::nullopt;
}

Routes routes(const ApkInfo &info)
{
    Routes routes;
    if (const auto problem = basicProblem(info)) {
        routes.adbProblem = routes.qrProblem = problem->second;
        return routes;
    }
    routes.adb = true;
    const QStringList missing = missingActivities(info);
    if (missing.isEmpty()) {
        routes.qr = Routes::Qr::yes;
    } else {
        routes.qr = Routes::Qr::upToAndroid11;
        routes.qrProblem = Messages::missingProvisioningActivities(missing);
    }
    return routes;
}

bool rotatedFrom(const ApkInfo &info, const QString &trustedSha256)
{
    const ApkSigner *current = info.currentSigner();
    return info.verified && current && current->certificateSha256 != trustedSha256
           && current->lineageSha256.contains(trustedSha256)
           && current->lineageSha256.last() == current->certificateSha256;
}

QList<Row> summary(const ApkInfo &info)
{
    QList<Row> rows;
    rows << Row{tr("Package"), info.packageName};
    rows << Row{tr("Version"), versionText(info)};
    rows << Row{tr("Android"), tr("%1 or newer (SDK %2), targets %3 (SDK %4)")
                                   .arg(androidName(info.minSdk))
                                   .arg(info.minSdk)
                                   .arg(androidName(info.targetSdk))
                                   .arg(info.targetSdk)};
    rows << Row{tr("Device-admin receivers"), info.adminReceivers.isEmpty() ? tr("none") : shortComponents(info.adminReceivers)};
    QStringList activities;
    if (!info.provisioningModeActivities.isEmpty())
        activities << provisioningModeAction + QStringLiteral(": ") + shortComponents(info.provisioningModeActivities);
    if (!info.policyComplianceActivities.isEmpty())
        activities << policyComplianceAction + QStringLiteral(": ") + shortComponents(info.policyComplianceActivities);
    rows << Row{tr("Provisioning activities"), activities.isEmpty() ? tr("none") : activities.join(QLatin1Char('\n'))};
    QStringList flags;
    if (info.debuggable)
        flags << tr("debuggable");
    if (info.testOnly)
        flags << tr("test-only");
    rows << Row{tr("Build"), flags.isEmpty() ? tr("release") : flags.join(QStringLiteral(", "))};
    const QList<ShownSigner> signers = shownSigners(info);
    if (signers.isEmpty())
        rows << Row{tr("Signer"), tr("none")};
    for (const ShownSigner &shown : signers) {
        const ApkSigner &signer = *shown.signer;
        QString value = ApkSigner::fingerprint(signer.certificateSha256);
        if (!signer.subject.isEmpty())
            value += QLatin1Char('\n') + signer.subject;
        if (signer.lineageSha256.size() > 1)
            value += QLatin1Char('\n') + tr("rotated from %1").arg(ApkSigner::fingerprint(signer.lineageSha256.first()));
        rows << Row{tr("Signer (%1)").arg(shown.schemes.join(QStringLiteral(", "))), value};
    }
    rows << Row{tr("Signature"), info.verified ? tr("verified")
                                              : tr("doesn't verify: %1").arg(info.problems.join(QLatin1Char(' ')))};
    const Routes possible = routes(info);
    rows << Row{tr("Device owner over adb"), possible.adb ? tr("yes") : tr("no: %1").arg(possible.adbProblem)};
    QString qr;
    switch (possible.qr) {
    case Routes::Qr::yes: qr = tr("yes"); break;
    case Routes::Qr::upToAndroid11: qr = tr("Android 7 to 11 only: %1").arg(possible.qrProblem); break;
    case Routes::Qr::no: qr = tr("no: %1").arg(possible.qrProblem); break;
    }
    rows << Row{tr("Device owner by QR code"), qr};
    return rows;
}

QString usability(const ApkInfo &info)
{
    const Routes possible = routes(info);
    if (!possible.adb)
        return tr("Can't become device owner: %1").arg(possible.adbProblem);
    if (possible.qr == Routes::Qr::yes)
        return tr("Can become device owner over adb and by QR code.");
    return tr("Can become device owner over adb; by QR code on Android 7 to 11 only.");
}

} // namespace ApkChecks
