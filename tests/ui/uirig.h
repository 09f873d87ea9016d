#pragma once

// What the window tests share: a fake adb, a model that found it, and helpers to find
// widgets by what the operator sees.

#include "adb/adbrunner.h"
#include "settings/preferences.h"
#include "setup/setupmodel.h"
#include "support/fakeadb.h"
#include "support/memorysecretstore.h"
#include "support/runprobe.h"
#include "support/testapks.h"
#include "support/testenvironment.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace UiRig {

inline const QString devicesHeader = QStringLiteral("List of devices attached\n");
inline const QString mdnsHeader = QStringLiteral("List of discovered mdns services\n");

inline QJsonObject rule(const QStringList &args, const QString &out, const QJsonObject &extra = {})
{
    return FakeAdb::rule(args, out, extra);
}

// A run that reaches "pair" or "connect" ends there: pairing succeeds, connecting fails.
inline QJsonArray shortRunRules()
{
    return {
        rule({QStringLiteral("pair"), QStringLiteral("**")}, QStringLiteral("Successfully paired to somewhere [guid=x]\n")),
        rule({QStringLiteral("connect"), QStringLiteral("**")}, QStringLiteral("failed to connect to somewhere\n")),
        // Attached screens stop at the owner check.
        rule({QStringLiteral("-s"), QStringLiteral("*"), QStringLiteral("shell"), QStringLiteral("dpm"),
              QStringLiteral("list-owners")},
             FakeScreen::otherOwnerListing),
        rule({QStringLiteral("-s"), QStringLiteral("**")}, QStringLiteral("\n")),
        rule({QStringLiteral("start-server")}, {}),
    };
}

inline QJsonArray listingRules(const QString &mdns, const QString &devices)
{
    QJsonArray rules = shortRunRules();
    rules << rule({QStringLiteral("mdns"), QStringLiteral("services")}, mdnsHeader + mdns + QLatin1Char('\n'));
    rules << rule({QStringLiteral("devices"), QStringLiteral("-l")}, devicesHeader + devices + QLatin1Char('\n'));
    return rules;
}

inline Timings fastTimings()
{
    using namespace std::chrono_literals;
    // A long pass delay: a test drives passes itself with refresh().
    return {1ms, 60s, 500ms};
}

// Every case starts from no stored choices: the model reads them when it is created.
inline void forgetPreferences()
{
    QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")).clear();
}

// The no-adb state can only be shown on a machine without an adb of its own in the fixed places.
inline bool machineHasAdb()
{
    qunsetenv("ANDROID_HOME");
    return Adb::locate().has_value();
}

// A fresh fake adb and a model that uses it.
struct Rig
{
    FakeAdb fake;
    // The desktop's secret store, in memory: no test reaches the real one.
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::unique_ptr<SetupModel> model;

    explicit Rig(const QJsonArray &rules = listingRules({}, {}))
    {
        forgetPreferences();
        // Earlier cases' runs must not mark screens as set up.
        QFile::remove(SetupModel::historyFile());
        fake.setRules(rules);
        fake.install();
        makeModel();
        // A run that gets as far as the published APK asks loopback (nothing listens on the
        // discard port), never the built-in server name.
        model->useServerURLWithoutStoring(QStringLiteral("http://127.0.0.1:9"));
    }

    // A new model over the stored preferences, as at the application's start.
    void makeModel()
    {
        model.reset();
        model = std::make_unique<SetupModel>(nullptr, TestEnvironment::adbCandidates(),
                                             Preferences::Mode::writeThrough, secrets);
        model->setTimings(fastTimings());
    }

    ~Rig()
    {
        // A run still going must not outlive its fake adb; one left hanging on purpose ends now
        // instead of when the wait gives up.
        if (!model)
            return;
        model->runQueue()->cancelAll();
        // A run made by hand for the pane (RunProbe::idleRun) has no work to stop: it ends here.
        for (ProvisioningRun *run : model->runQueue()->runs()) {
            if (RunProbe::isIdle(run) && !run->isFinished())
                run->cancelNow();
        }
        waitForRunEnd();
    }

    // Every unfinished run over, each with its discovery pass and history line.
    bool waitForRunEnd()
    {
        if (!model || model->runQueue()->unfinishedRunCount() == 0)
            return true;
        const int unfinished = model->runQueue()->unfinishedRunCount();
        QSignalSpy finished(model.get(), &SetupModel::runFinished);
        return QTest::qWaitFor([&] { return finished.size() >= unfinished; }, 20000);
    }

    // A local APK, so that a healthy screen's run succeeds without a server.
    void useLocalApk()
    {
        const QString path = TestEnvironment::freshFolder(QStringLiteral("apk")) + QStringLiteral("/Tessary.apk");
        QVERIFY(TestApks::write(path));
        QVERIFY(model->chooseLocalApk(path));
    }

    // Calls of a run that started with pair or connect.
    QList<QStringList> pairAndConnectCalls() const
    {
        QList<QStringList> result;
        for (const QStringList &call : fake.runCalls()) {
            if (!call.isEmpty() && (call[0] == QLatin1String("pair") || call[0] == QLatin1String("connect")))
                result << call;
        }
        return result;
    }
};

// Types text key by key; characters outside ASCII arrive as text-only key events, as an
// input method delivers them, and a tab (which moves focus when typed) is pasted.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            QGuiApplication::clipboard()->setText(QString(c));
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        } else if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Widgets as the operator finds them: by text, visible.
template<typename T = QLabel>
T *visibleWithText(const QWidget *root, const QString &text)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->text() == text && widget->isVisibleTo(root->window()))
            return widget;
    }
    return nullptr;
}

template<typename T = QAbstractButton>
T *byAccessibleName(const QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

} // namespace UiRig
