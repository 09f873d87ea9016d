#include "cli/commandline.h"

#include "base/languages.h"
#include "base/processsetup.h"
#include "base/programidentity.h"
#include "base/userhome.h"
#include "cli/commandlinehelpers.h"
#include "cli/enrollqrcommand.h"
#include "cli/historycommand.h"
#include "cli/inspectcommand.h"
#include "cli/interruption.h"
#include "cli/listcommand.h"
#include "cli/pairqrcommand.h"
#include "cli/setupcommand.h"
#include "cli/standardoutput.h"
#include "setup/setupmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

#include <optional>

namespace CommandLine {

namespace {

// An id like -R58N… that QCommandLineParser took for options, in a setup command line.
bool screenIdTakenForOptions(const QStringList &arguments, const QStringList &optionNames)
{
    if (arguments.size() < 3 || arguments[1] != QLatin1String("setup"))
        return false;
    for (const QString &argument : arguments.mid(2)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || argument[0] != QLatin1Char('-') || argument[1] == QLatin1Char('-'))
            continue;
        // "-json" is a mistyped option, not a screen.
        if (!optionNames.contains(argument.mid(1).section(QLatin1Char('='), 0, 0)))
            return true;
    }
    return false;
}

int runCommand(const QStringList &arguments, const QStringList &adbCandidates);

} // namespace

int main(int argc, char *argv[], QStringList (*adbCandidates)())
{
    bool stdoutWasClosed = false;
    ProcessSetup::prepare(&stdoutWasClosed);
    if (stdoutWasClosed)
        StandardOutput::instance().noteClosedAtStart();
    // Before anything asks for a folder, and before any thread starts.
    UserHome::settle();
    QCoreApplication app(argc, argv);
    ProgramIdentity::apply();
    Languages::install();
    return run(app.arguments(), adbCandidates());
}

int run(const QStringList &arguments) { return run(arguments, Adb::candidatePaths()); }

int run(const QStringList &arguments, const QStringList &adbCandidates)
{
    int status = runCommand(arguments, adbCandidates);
    out() << Qt::flush;
    if (const std::optional<QString> &failure = StandardOutput::instance().failure()) {
        err() << tr("Couldn't write the report: ") << *failure << '\n' << Qt::flush;
        if (status == success)
            status = failed;
    }
    return status;
}

namespace {

int runCommand(const QStringList &arguments, const QStringList &adbCandidates)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr(
        "Turns Android screens into Tessary kiosks. Without a command, opens the window.\n\n"
        "Commands:\n"
        "  list [--json]                     find screens over USB and Wi-Fi and print them\n"
        "  setup SCREEN-ID[=CODE] ...        set up listed screens, --jobs at a time (CODE: the\n"
        "                                    6-digit pairing code of a screen waiting to pair)\n"
        "  setup --all                       set up every screen attached by USB or connected\n"
        "  setup --pair-address HOST:PORT [--code CODE] [--connect-address HOST:PORT]\n"
        "                                    set up a screen by its addresses\n"
        "  pair-qr [--timeout SECONDS]       show a QR code to scan on the screen, then set it up\n"
        "  history [--json | --csv]          the runs recorded on this computer\n"
        "  inspect FILE.apk [--json]         what an APK is, who signed it, and whether it can\n"
        "                                    become device owner (exit 0 yes, 1 no)\n"
        "%1\n"
        "setup, pair-qr and enroll-qr use the Halvex server's published build unless --apk is given.\n"
        "A published build signed by another key than the one trusted for its server is refused\n"
        "before install; --accept-signer DIGEST trusts that key for the server from then on.\n"
        "A screen id that begins with '-' goes after '--': tessary-setup setup -- ID\n"
        "Ctrl-C (SIGINT), SIGTERM, SIGHUP, SIGQUIT or SIGUSR1 cancels every run and still prints\n"
        "the reports.\n"
        "Exit status: 0 every run succeeded, 1 a run or listing failed or the report could not be\n"
        "written, 2 usage error or unknown screen, 130 interrupted.").arg(EnrollQrCommand::helpLine()));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), tr("list, setup, pair-qr, enroll-qr, history or inspect"));
    const QList<QCommandLineOption> options = {
        {QStringLiteral("json"), tr("Print JSON on standard output instead of text.")},
        {QStringLiteral("csv"), tr("history: print RFC 4180 CSV with a header row.")},
        {QStringLiteral("code"), tr("The pairing code shown on the screen."), QStringLiteral("CODE")},
        {QStringLiteral("pair-address"), tr("The screen's pairing IP and port."), QStringLiteral("HOST:PORT")},
        {QStringLiteral("connect-address"), tr("The IP and port under Wireless debugging."),
         QStringLiteral("HOST:PORT")},
        {QStringLiteral("all"), tr("setup: every screen attached by USB or connected over Wi-Fi.")},
        {QStringLiteral("jobs"), tr("setup: screens set up at the same time (default: the preference, 4)."),
         QStringLiteral("N")},
        {QStringLiteral("apk"), tr("Install this APK file instead of the published build."), QStringLiteral("FILE")},
        {QStringLiteral("server"), tr("Halvex server for this run only (not stored)."), QStringLiteral("URL")},
        {QStringLiteral("accept-signer"),
         tr("Trust the key with this SHA-256 (64 hex digits, colons allowed) for the server's published builds "
            "from now on (stored)."),
         QStringLiteral("DIGEST")},
        {QStringLiteral("timeout"), tr("pair-qr: seconds to wait for a scan (default 180)."),
         QStringLiteral("SECONDS")},
    };
    parser.addOptions(options);
    parser.addOptions(EnrollQrCommand::options());

    if (!parser.parse(arguments)) {
        QStringList optionNames = {QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help"),
                                   QStringLiteral("help-all"), QStringLiteral("v"), QStringLiteral("version")};
        for (const QCommandLineOption &option : options)
            optionNames << option.names();
        optionNames << EnrollQrCommand::optionNames();
        if (!parser.unknownOptionNames().isEmpty() && screenIdTakenForOptions(arguments, optionNames))
            return usageError(tr("Screen ids that begin with '-' go after '--': tessary-setup setup -- ID"));
        return usageError(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText() << Qt::flush;
        return success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out() << "tessary-setup " << QCoreApplication::applicationVersion() << '\n' << Qt::flush;
        return success;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(tr("missing command (list, setup, pair-qr, enroll-qr, history or inspect); see --help"));
    if (arguments.size() > 1 && arguments[1].startsWith(QLatin1Char('-')))
        return usageError(tr("options go after the command, as in: tessary-setup setup %1").arg(safe(arguments[1])));
    const QString command = positional.first();
    const bool json = parser.isSet(QStringLiteral("json"));

    // Options that a command does not take are errors, not silently ignored.
    const QStringList runOptions = {QStringLiteral("json"), QStringLiteral("apk"), QStringLiteral("server"),
                                    QStringLiteral("accept-signer")};
    const QHash<QString, QStringList> accepted = {
        {QStringLiteral("list"), {QStringLiteral("json")}},
        {QStringLiteral("setup"),
         runOptions + QStringList{QStringLiteral("code"), QStringLiteral("pair-address"), QStringLiteral("connect-address"),
                                  QStringLiteral("all"), QStringLiteral("jobs")}},
        {QStringLiteral("pair-qr"), runOptions + QStringList{QStringLiteral("timeout")}},
        {QStringLiteral("history"), {QStringLiteral("json"), QStringLiteral("csv")}},
        {QStringLiteral("inspect"), {QStringLiteral("json")}},
        // A code is no run: no signer to accept for one.
        {QStringLiteral("enroll-qr"),
         QStringList{QStringLiteral("json"), QStringLiteral("apk"), QStringLiteral("server")} + EnrollQrCommand::optionNames()},
    };
    if (!accepted.contains(command))
        return usageError(tr("unknown command: %1 (list, setup, pair-qr, enroll-qr, history or inspect)").arg(safe(command)));
    for (const QString &option : parser.optionNames()) {
        if (!accepted.value(command).contains(option))
            return usageError(tr("%1 does not take --%2").arg(command, option));
    }

    // Reads the file it is given and nothing else: no home folder needed.
    if (command == QLatin1String("inspect")) {
        if (positional.size() != 2)
            return usageError(tr("inspect takes one APK file"));
        return InspectCommand::run(positional[1], json, out(), err());
    }

    // Every other command reads or writes the files kept under the home folder.
    if (const std::optional<QString> problem = UserHome::problem()) {
        err() << "tessary-setup: " << *problem << '\n' << Qt::flush;
        return failed;
    }

    if (command == QLatin1String("history")) {
        if (positional.size() > 1)
            return usageError(tr("history takes no arguments"));
        if (json && parser.isSet(QStringLiteral("csv")))
            return usageError(tr("give --json or --csv, not both"));
        return showHistory(json, parser.isSet(QStringLiteral("csv")));
    }

    // Needs no adb; it reads its Wi-Fi password before a signal to stop is caught.
    if (command == QLatin1String("enroll-qr"))
        return EnrollQrCommand::run(parser, adbCandidates, out(), err());

    // From here on a signal to stop ends the command in order, with its reports.
    Interruption interruption;
    // The window's stored choices are the window's: nothing here writes them.
    SetupModel model(nullptr, adbCandidates, Preferences::Mode::readOnly);
    // Headless runs install the published build unless --apk says otherwise, whatever the
    // window last used, and store nothing.
    model.setApkSource(ApkSource::published);
    model.setLocalApk(std::nullopt);
    if (command == QLatin1String("list")) {
        if (positional.size() > 1)
            return usageError(tr("list takes no arguments"));
        return listScreens(model, json, interruption);
    }
    if (command == QLatin1String("setup"))
        return setUpScreens(parser, model, json, interruption);
    return pairByQrCode(parser, model, json, interruption);
}

} // namespace

} // namespace CommandLine
