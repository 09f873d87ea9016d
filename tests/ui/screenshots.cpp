// Drives the real window into one state and saves a picture of it, for the README. Run by
// scripts/screenshots.sh under Xvfb with the fake adb; controls are found by their
// accessible names, as assistive tools find them.
//   tessary-screenshots SCENE OUTPUT.png [--dark] [--font-pt N]
// Scenes: idle, failed-run, wrong-code, qr, several-runs, history, preferences, cancelled-run,
// install-failure, stack.

#include "base/languages.h"
#include "base/messages.h"
#include "history/history.h"
#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "ui/contentview.h"
#include "ui/mainwindow.h"
#include "ui/preferencesdialog.h"
#include "ui/progresspane.h"
#include "ui/screenlistpane.h"
#include "ui/stopquestion.h"
#include "ui/windowstyle.h"

#include "support/testapks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>

namespace {

template<typename T = QAbstractButton>
T *named(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (T *widget : top->findChildren<T *>()) {
            if (widget->accessibleName() == name && widget->isVisible())
                return widget;
        }
    }
    return nullptr;
}

template<typename T = QAbstractButton>
T *waitFor(const QString &name)
{
    T *widget = nullptr;
    if (!QTest::qWaitFor([&] { return (widget = named<T>(name)) != nullptr; }, 20000))
    {
        std::fprintf(stderr, "no control named %s\n", qPrintable(name));
        for (QWidget *top : QApplication::topLevelWidgets())
            std::fprintf(stderr, "  window %s %s visible=%d\n", top->metaObject()->className(),
                         qPrintable(top->windowTitle()), int(top->isVisible()));
    }
    return widget;
}

// A control's accessible name in the language the window speaks.
QString inWindow(const char *context, const char *english)
{
    return QCoreApplication::translate(context, english);
}

QString setUpName(const QString &screen)
{
    return ScreenListModel::setUpText() + QLatin1Char(' ') + screen;
}

QPalette darkPalette()
{
    // Roughly the dark palettes of desktop themes: the window must follow whichever it gets.
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 42, 46));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(28, 29, 32));
    p.setColor(QPalette::AlternateBase, QColor(45, 47, 52));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::PlaceholderText, QColor(150, 152, 158));
    p.setColor(QPalette::Button, QColor(52, 54, 59));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(61, 142, 230));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 72, 78));
    p.setColor(QPalette::Midlight, QColor(60, 62, 68));
    p.setColor(QPalette::Mid, QColor(90, 92, 98));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(52, 54, 59));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 122, 128));
    return p;
}

bool save(const QWidget &window, const QString &path)
{
    // The whole screen area of the window and of any dialog beside it (the preferences), so
    // that a sheet over it is in the picture too.
    QCoreApplication::processEvents();
    QTest::qWait(600);
    QRect area = window.frameGeometry();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->isWindow() && top->windowType() == Qt::Dialog)
            area = area.united(top->frameGeometry());
    }
    area = area.intersected(window.screen()->geometry());
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(path);
}

// A week of runs in the history file, as the history scene shows them.
void writeHistory()
{
    struct Run
    {
        const char *finished;
        const char *screen;
        const char *serial;
        const char *model;
        const char *android;
        QString failure;
    };
    const Run runs[] = {
        {"2025-05-12T08:02:41Z", "Lobby Display (USB)", "R58M123ABCD", "Lobby Display", "14", {}},
        {"2025-05-12T08:09:13Z", "192.168.1.70", "R58N77QRS", "Galaxy Tab A9", "14", Messages::anotherOwner()},
        {"2025-05-12T08:21:55Z", "192.168.1.70", "R58N77QRS", "Galaxy Tab A9", "14", {}},
        {"2025-05-13T13:40:02Z", "192.168.1.50", "R58N40XYZ", "Panel A10", "13", Messages::pairingFailed()},
        {"2025-05-13T13:44:30Z", "192.168.1.50", "R58N40XYZ", "Panel A10", "13", {}},
        {"2025-05-14T09:15:12Z", "Hall Display (USB)", "R58M456EFGH", "Hall Display", "12", Messages::cancelled()},
    };
    for (const Run &run : runs) {
        const QString serial = QString::fromLatin1(run.serial);
        const QJsonObject entry{
            {QStringLiteral("started"), QString::fromLatin1(run.finished)},
            {QStringLiteral("finished"), QString::fromLatin1(run.finished)},
            {QStringLiteral("screen"), QString::fromLatin1(run.screen)},
            {QStringLiteral("adbSerial"), serial},
            {QStringLiteral("serialNumber"), serial},
            {QStringLiteral("model"), QString::fromLatin1(run.model)},
            {QStringLiteral("android"), QString::fromLatin1(run.android)},
            {QStringLiteral("apkSource"), QStringLiteral("published")},
            {QStringLiteral("apkVersion"), QStringLiteral("3.4.1")},
            {QStringLiteral("success"), run.failure.isEmpty()},
            {QStringLiteral("message"), run.failure.isEmpty() ? Messages::success() : run.failure},
            {QStringLiteral("log"), QStringLiteral("$ adb -s ") + serial + QStringLiteral(" shell getprop ro.product.model\n")
                                        + QString::fromLatin1(run.model) + QLatin1Char('\n')},
        };
        History::append(SetupModel::historyFile(), History::Record::fromJson(entry));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessary"));
    QCoreApplication::setApplicationName(QStringLiteral("TessarySetup"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessary Setup"));
    // The system's language, as the program itself: LANG=de_DE.UTF-8 takes the German pictures.
    Languages::install();

    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tessary-screenshots SCENE OUTPUT.png [--dark] [--font-pt N]\n");
        return 2;
    }
    const QString scene = args.takeFirst();
    const QString output = args.takeFirst();
    // The program's own style, over Fusion for the dark palette whatever the desktop's is.
    const bool dark = args.contains(QLatin1String("--dark"));
    WindowStyle::install(dark ? QStyleFactory::create(QStringLiteral("Fusion")) : nullptr);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dark")) {
            QApplication::setPalette(darkPalette());
        } else if (args[i] == QLatin1String("--font-pt") && i + 1 < args.size()) {
            QFont font = QApplication::font();
            font.setPointSizeF(args[++i].toDouble());
            QApplication::setFont(font);
        }
    }

    if (scene == QLatin1String("history"))
        writeHistory();
    SetupModel model;
    MainWindow window(&model);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // Two discovery passes: the list is settled.
    QSignalSpy screens(model.discovery(), &Discovery::screensChanged);
    screens.wait(10000);
    QTest::qWait(3500);

    const auto runAndWait = [&model](QAbstractButton *button) {
        QSignalSpy finished(&model, &SetupModel::runFinished);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        return finished.wait(30000);
    };
    // The published APK is not reached in the scenes that install: a local file stands in.
    const auto useLocalApk = [&model] {
        const QString apk = QDir::homePath() + QStringLiteral("/Tessary-3.4.1.apk");
        TestApks::Build build;
        build.versionName = QStringLiteral("3.4.1");
        build.versionCode = 341;
        return TestApks::write(apk, build) && model.chooseLocalApk(apk);
    };

    if (scene == QLatin1String("failed-run")) {
        QAbstractButton *setUp = waitFor(setUpName(QStringLiteral("192.168.1.70")));
        if (!setUp || !runAndWait(setUp))
            return 1;
    } else if (scene == QLatin1String("wrong-code")) {
        // Runs of the published APK first check the server, which the pictures never reach.
        if (!useLocalApk())
            return 1;
        QAbstractButton *setUp = waitFor(setUpName(QStringLiteral("192.168.1.50")));
        if (!setUp)
            return 1;
        QTest::mouseClick(setUp, Qt::LeftButton);
        auto *field = waitFor<QLineEdit>(inWindow("PairSheet", "Pairing code"));
        if (!field)
            return 1;
        QTest::keyClicks(field, QStringLiteral("123456"));
        QSignalSpy finished(&model, &SetupModel::runFinished);
        QAbstractButton *start = waitFor(inWindow("PairSheet", "Pair & set up"));
        if (!start)
            return 1;
        QTest::mouseClick(start, Qt::LeftButton);
        if (!finished.wait(30000)) {
            std::fprintf(stderr, "the run did not end\n");
            return 1;
        }
        // The sheet is back with the refusal under the field.
        if (!waitFor<QLineEdit>(inWindow("PairSheet", "Pairing code")))
            return 1;
    } else if (scene == QLatin1String("qr")) {
        QAbstractButton *qr = waitFor(inWindow("ScreenListPane", "Pair with QR code…"));
        if (!qr)
            return 1;
        QTest::mouseClick(qr, Qt::LeftButton);
        if (!waitFor<QWidget>(inWindow("QrCodeWidget", "Pairing QR code")))
            return 1;
    } else if (scene == QLatin1String("several-runs")) {
        // One screen set up, one that refuses the connection, one still being checked.
        if (!useLocalApk())
            return 1;
        for (const QString &name : {setUpName(QStringLiteral("Lobby Display (USB)")), setUpName(QStringLiteral("192.168.1.70"))}) {
            QAbstractButton *setUp = waitFor(name);
            if (!setUp || !runAndWait(setUp))
                return 1;
        }
        QAbstractButton *running = waitFor(setUpName(QStringLiteral("Hall Display (USB)")));
        if (!running)
            return 1;
        QTest::mouseClick(running, Qt::LeftButton);
        QTest::qWait(1500);
    } else if (scene == QLatin1String("history")) {
        QAbstractButton *history = waitFor(inWindow("ProgressPane", "History…"));
        if (!history)
            return 1;
        QTest::mouseClick(history, Qt::LeftButton);
        if (!waitFor<QWidget>(inWindow("HistorySheet", "Filter history")))
            return 1;
    } else if (scene == QLatin1String("preferences")) {
        window.openPreferences();
        if (!QTest::qWaitFor([&window] { return window.preferencesDialog() && window.preferencesDialog()->isVisible(); },
                             10000))
            return 1;
        // Its adb check has answered.
        QTest::qWait(1500);
    } else if (scene == QLatin1String("cancelled-run")) {
        // The screen whose first answer never comes: its run is cancelled on the way.
        if (!useLocalApk())
            return 1;
        QAbstractButton *setUp = waitFor(setUpName(QStringLiteral("Hall Display (USB)")));
        if (!setUp)
            return 1;
        QTest::mouseClick(setUp, Qt::LeftButton);
        QTest::qWait(1500);
        QAbstractButton *cancel = waitFor(ProgressPane::stopText());
        if (!cancel)
            return 1;
        QSignalSpy finished(&model, &SetupModel::runFinished);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // It asks first; the answer is to stop.
        StopQuestion *question = nullptr;
        if (!QTest::qWaitFor([&] { return (question = window.findChild<StopQuestion *>()) != nullptr; }, 10000))
            return 1;
        question->stopButton()->click();
        if (!finished.wait(30000))
            return 1;
    } else if (scene == QLatin1String("install-failure")) {
        if (!useLocalApk())
            return 1;
        QAbstractButton *setUp = waitFor(setUpName(QStringLiteral("Lobby Display (USB)")));
        if (!setUp || !runAndWait(setUp))
            return 1;
    } else if (scene == QLatin1String("stack")) {
        // Six screens, all that can start set up at once: two end well, one on a full storage
        // (shown), one never answers and is still going.
        if (!useLocalApk())
            return 1;
        QAbstractButton *all = waitFor(inWindow("ScreensHeader", "Set up all"));
        if (!all)
            return 1;
        QSignalSpy finished(&model, &SetupModel::runFinished);
        QTest::mouseClick(all, Qt::LeftButton);
        if (!QTest::qWaitFor([&finished] { return finished.size() >= 3; }, 30000)) {
            std::fprintf(stderr, "the runs did not end\n");
            return 1;
        }
        QWidget *full = window.findChild<ContentView *>()->screenListPane()->row(QStringLiteral("R58P1000003"));
        if (!full)
            return 1;
        QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(full->width() / 3, full->height() / 2));
        QTest::qWait(1000);
    } else if (scene != QLatin1String("idle")) {
        std::fprintf(stderr, "unknown scene %s\n", qPrintable(scene));
        return 2;
    }
    return save(window, output) ? 0 : 1;
}
