#include "cli/enrollqrcommand.h"

#include "adb/adbcommands.h"
#include "base/terminaltext.h"
#include "cli/interruption.h"
#include "cli/terminalqr.h"
#include "discovery/manualentry.h"
#include "enroll/enrollmentapk.h"
#include "enroll/enrollmentmessages.h"
#include "enroll/enrollmentqr.h"
#include "enroll/enrollmentrecord.h"
#include "history/history.h"
#include "qr/qrmatrix.h"
#include "qr/qrpng.h"
#include "server/serveraddress.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <variant>
#if defined(Q_OS_UNIX)
#include <termios.h>
#include <unistd.h>
#endif

namespace EnrollQrCommand {

namespace {

enum ExitStatus { success = 0, failed = 1, usage = 2, interrupted = 130 };

// Admin extras are a few settings; anything larger would not fit a QR code anyway.
constexpr qint64 extrasLimit = 64 << 10;

QString tr(const char *text) { return QCoreApplication::translate("EnrollQrCommand", text); }

QString safe(const QString &text) { return TerminalText::field(text); }

// One line of standard input, without its line break: typed without echo when standard input
// is a terminal (the prompt then goes to stderr), else read as a script pipes it in.
std::optional<QString> readPassword(const QString &ssid, QTextStream &err)
{
#if defined(Q_OS_UNIX)
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        err << tr("Wi-Fi password for %1: ").arg(safe(ssid)) << Qt::flush;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const auto restore = qScopeGuard([&] {
        if (terminal) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
            err << '\n' << Qt::flush;
        }
    });
#endif
    std::string line;
    if (!std::getline(std::cin, line) && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

struct Usage
{
    QString message;
};

// The operator's choices from the command line, or why they can't be used.
std::variant<EnrollmentOptions, Usage> optionsFrom(const QCommandLineParser &parser, QTextStream &err)
{
    EnrollmentOptions options;
    const bool wifi = parser.isSet(QStringLiteral("wifi"));
    for (const char *needsWifi : {"wifi-security", "wifi-hidden"}) {
        if (!wifi && parser.isSet(QLatin1String(needsWifi)))
            return Usage{tr("--%1 needs --wifi").arg(QLatin1String(needsWifi))};
    }
    if (wifi) {
        WifiNetwork network;
        network.ssid = parser.value(QStringLiteral("wifi"));
        if (network.ssid.isEmpty())
            return Usage{tr("--wifi needs the network's name")};
        if (parser.isSet(QStringLiteral("wifi-security"))) {
            const std::optional<WifiSecurity> security =
                WifiNetwork::securityFromName(parser.value(QStringLiteral("wifi-security")));
            if (!security)
                return Usage{tr("--wifi-security is one of WPA, WEP, NONE or EAP")};
            network.security = *security;
        }
        network.hidden = parser.isSet(QStringLiteral("wifi-hidden"));
        if (network.security != WifiSecurity::none) {
            const std::optional<QString> password = readPassword(network.ssid, err);
            if (!password || password->isEmpty())
                return Usage{tr("the password of Wi-Fi %1 goes on standard input (%2)")
                                 .arg(safe(network.ssid), EnrollmentMessages::passwordMissing())};
            network.password = *password;
        }
        if (const std::optional<QString> problem = network.problem())
            return Usage{QStringLiteral("--wifi %1: %2").arg(safe(network.ssid), *problem)};
        options.wifi = network;
    }

    options.locale = parser.isSet(QStringLiteral("locale")) ? parser.value(QStringLiteral("locale"))
                                                            : EnrollmentOptions::deskLocale();
    if (const std::optional<QString> problem = EnrollmentOptions::localeProblem(options.locale))
        return Usage{QStringLiteral("--locale %1: %2").arg(safe(options.locale), *problem)};
    options.timeZone = parser.isSet(QStringLiteral("time-zone")) ? parser.value(QStringLiteral("time-zone"))
                                                                 : EnrollmentOptions::deskTimeZone();
    if (const std::optional<QString> problem = EnrollmentOptions::timeZoneProblem(options.timeZone))
        return Usage{QStringLiteral("--time-zone %1: %2").arg(safe(options.timeZone), *problem)};
    options.skipEncryption = parser.isSet(QStringLiteral("skip-encryption"));
    options.leaveSystemAppsEnabled = parser.isSet(QStringLiteral("leave-system-apps"));

    if (parser.isSet(QStringLiteral("extras"))) {
        const QString path = parser.value(QStringLiteral("extras"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Usage{QStringLiteral("--extras %1: %2").arg(safe(path), file.errorString())};
        const QByteArray json = file.read(extrasLimit + 1);
        QString error;
        const std::optional<QJsonObject> extras =
            json.size() > extrasLimit ? std::nullopt : EnrollmentOptions::adminExtrasFromJson(json, &error);
        if (!extras)
            return Usage{QStringLiteral("--extras %1: %2")
                             .arg(safe(path), error.isEmpty() ? EnrollmentMessages::tooLargeForQr() : error)};
        options.adminExtras = *extras;
    }
    return options;
}

// Waits for `task` unless a signal to stop comes first (then `cancel` is raised and the task
// still ends, answering cancelled).
EnrollmentApk await(QCoro::Task<EnrollmentApk> task, Interruption &interruption, Cancellation &cancel)
{
    std::optional<EnrollmentApk> result;
    QEventLoop loop;
    QCoro::connect(std::move(task), &loop, [&](EnrollmentApk apk) {
        result = std::move(apk);
        loop.quit();
    });
    QObject::connect(&interruption, &Interruption::requested, &cancel, &Cancellation::cancel);
    while (!result)
        loop.exec();
    return *result;
}

} // namespace

QList<QCommandLineOption> options()
{
    return {
        {QStringLiteral("apk-url"), tr("enroll-qr: where screens download the --apk file from (http or https)."),
         QStringLiteral("URL")},
        {QStringLiteral("wifi"), tr("enroll-qr: the Wi-Fi screens join to download the app (password on stdin)."),
         QStringLiteral("SSID")},
        {QStringLiteral("wifi-security"), tr("enroll-qr: WPA (default), WEP, NONE or EAP."), QStringLiteral("TYPE")},
        {QStringLiteral("wifi-hidden"), tr("enroll-qr: the Wi-Fi doesn't announce its name.")},
        {QStringLiteral("locale"), tr("enroll-qr: the screens' language, such as de_DE (default: this computer's)."),
         QStringLiteral("LL_CC")},
        {QStringLiteral("time-zone"), tr("enroll-qr: the screens' time zone, such as Europe/Berlin (default: this computer's)."),
         QStringLiteral("ZONE")},
        {QStringLiteral("extras"), tr("enroll-qr: a JSON object handed to the app as its admin extras."),
         QStringLiteral("FILE.json")},
        {QStringLiteral("skip-encryption"), tr("enroll-qr: ask the screens not to encrypt their storage.")},
        {QStringLiteral("leave-system-apps"), tr("enroll-qr: keep the screens' system apps enabled.")},
        {QStringLiteral("png"), tr("enroll-qr: also save the code as a PNG only you can read."), QStringLiteral("FILE")},
    };
}

QStringList optionNames()
{
    QStringList names;
    for (const QCommandLineOption &option : options())
        names << option.names();
    return names;
}

QString helpLine()
{
    return tr("  enroll-qr [--apk FILE --apk-url URL | --server URL] [--wifi SSID] ...\n"
              "                                    show the QR code that enrolls factory-fresh screens\n"
              "                                    without adb (Wi-Fi password on standard input)\n");
}

int run(const QCommandLineParser &parser, const QStringList &adbCandidates, QTextStream &out, QTextStream &err)
{
    const auto usageError = [&err](const QString &message) {
        err << "tessary-setup: " << message << '\n' << Qt::flush;
        return usage;
    };
    const auto failure = [&err](const QString &message) {
        err << "tessary-setup: " << message << '\n' << Qt::flush;
        return failed;
    };
    if (parser.positionalArguments().size() > 1)
        return usageError(tr("enroll-qr takes no arguments"));
    const bool local = parser.isSet(QStringLiteral("apk"));
    if (local != parser.isSet(QStringLiteral("apk-url")))
        return usageError(tr("--apk and --apk-url go together: the file to read and where screens download it"));
    if (local && parser.isSet(QStringLiteral("server")))
        return usageError(tr("give --apk with --apk-url, or --server, not both"));
    if (local) {
        const QFileInfo file(parser.value(QStringLiteral("apk")));
        if (!file.exists())
            return usageError(tr("no such APK file: %1").arg(safe(file.filePath())));
        if (!file.isFile() || !file.isReadable())
            return usageError(tr("not a readable file: %1").arg(safe(file.filePath())));
    }
    QString server;
    if (parser.isSet(QStringLiteral("server"))) {
        server = parser.value(QStringLiteral("server"));
        if (const std::optional<QString> problem = ServerAddress::problem(server))
            return usageError(QStringLiteral("--server %1: %2")
                                  .arg(safe(ServerAddress::masked(ManualEntry::trimSpacesAndTabs(server))), *problem));
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    const std::variant<EnrollmentOptions, Usage> chosen = optionsFrom(parser, err);
    if (const Usage *wrong = std::get_if<Usage>(&chosen))
        return usageError(wrong->message);
    const EnrollmentOptions &options = std::get<EnrollmentOptions>(chosen);

    // From here on a signal to stop ends the command in order.
    Interruption interruption;
    Cancellation cancel;
    // The window's stored choices are the window's: nothing here writes them.
    SetupModel model(nullptr, adbCandidates, Preferences::Mode::readOnly);
    EnrollmentApk apk;
    if (local) {
        apk = await(EnrollmentApk::local(QFileInfo(parser.value(QStringLiteral("apk"))).absoluteFilePath(),
                                         parser.value(QStringLiteral("apk-url"))),
                    interruption, cancel);
    } else {
        if (!server.isEmpty())
            model.setServerURL(server);
        // A password of the stored server address is read from the secret store first.
        QCoro::waitFor(model.serverSetting()->passwordRead());
        if (!json)
            err << tr("Getting the published app from %1…").arg(safe(model.serverSetting()->shownAddress())) << '\n'
                << Qt::flush;
        apk = await(EnrollmentApk::published(model.apkFetcher(), model.serverURL(), &cancel), interruption, cancel);
    }
    if (interruption.happened()) {
        err << "tessary-setup: " << tr("interrupted before the QR code was made") << '\n' << Qt::flush;
        return interrupted;
    }
    if (!apk.ok())
        return failure(safe(apk.error));

    const EnrollmentQr qr = EnrollmentQr::prepare(apk.info, apk.location, options, AdbCommands::adminComponent);
    for (const EnrollmentCheck::Note &refusal : qr.check.refusals)
        err << "tessary-setup: " << safe(refusal.message) << '\n';
    err << Qt::flush;
    if (qr.check.refused())
        return failed;
    const std::optional<QrMatrix> matrix = QrMatrix::encode(qr.payload.qrText());
    if (!matrix)
        return failure(EnrollmentMessages::tooLargeForQr);

    QStringList warnings = apk.warnings;
    for (const EnrollmentCheck::Note &warning : qr.check.warnings)
        warnings << warning.message;
    for (const QString &warning : std::as_const(warnings))
        err << tr("Warning: ") << safe(warning) << '\n';
    err << Qt::flush;

    if (parser.isSet(QStringLiteral("png"))) {
        const QString path = parser.value(QStringLiteral("png"));
        QString error;
        if (!QrPng::savePrivately(*matrix, path, &error))
            return failure(tr("Couldn't save %1: %2").arg(safe(QDir::toNativeSeparators(path)), error));
    }

    // With --json, standard output carries only the payload.
    QTextStream &show = json ? err : out;
    show << TerminalQr::render(*matrix, TerminalQr::isTerminal(json ? stderr : stdout));
    show << tr("On each factory-fresh screen: tap the welcome screen six times, scan this code, and wait while it "
               "joins the Wi-Fi, downloads Tessary and makes it device owner; it then shows the kiosk.")
         << '\n';
    const ApkSigner *signer = apk.info.currentSigner();
    show << tr("App: %1 %2, signer %3").arg(safe(apk.info.packageName), safe(apk.info.versionName),
                                            signer ? ApkSigner::fingerprint(signer->certificateSha256) : QString())
         << '\n'
         << Qt::flush;
    if (json)
        out << QJsonDocument(qr.payload.masked()).toJson(QJsonDocument::Indented) << Qt::flush;
    else
        out << tr("The code holds (Wi-Fi password masked):") << '\n' << qr.payload.maskedText() << Qt::flush;

    EnrollmentRecord::Source source{apk.sha256, apk.fromServer, apk.server};
    QString historyError;
    if (!History::append(SetupModel::historyFile(), EnrollmentRecord::make(qr, apk.info, source, QDateTime::currentDateTime()),
                         &historyError))
        err << tr("Warning: ") << safe(historyError) << '\n' << Qt::flush;
    return success;
}

} // namespace EnrollQrCommand
