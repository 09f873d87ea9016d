#pragma once

#include "discovery/screen.h"
#include "history/record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ProvisioningRun;
class SetupModel;

// The window's list of screens, one row a screen: what the row says and what its button
// does. Fed by discovery, the runs and the history. The order belongs to the list: a screen
// keeps its place while it stays found; a new one goes to the end of its kind (USB screens
// first, then the network ones). Free of widgets so that it is tested headless.
class ScreenListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Tone { neutral, running, success, failed, cancelled };
    Q_ENUM(Tone)

    enum Role {
        LabelRole = Qt::DisplayRole,
        ToolTipRole = Qt::ToolTipRole,
        ScreenIdRole = Qt::UserRole + 1,
        IdentityRole, // serial number and USB port, "R58M123ABCD · usb:1-4"
        StatusRole,
        ToneRole, // a Tone
        ActionRole, // "Set up", "Set up again", or empty for none
        EnabledRole,
        WhyNotRole, // why the action is disabled; empty when it is enabled
        IsUSBRole,
        CanIdentifyRole, // adb reaches the screen: it can be asked to show itself
        LabelSharedRole, // another row bears the same label: only the identity tells them apart
    };
    Q_ENUM(Role)

    // How the rows stand: each screen counts once, by its row's tone.
    struct Counts
    {
        int screens = 0;
        int setUp = 0;
        int failed = 0;
        int running = 0;
        int queued = 0; // waiting for a free slot
        int cancelled = 0;
    };

    // Reads the history once, from SetupModel::historyFile().
    explicit ScreenListModel(SetupModel *model, QObject *parent = nullptr);
    // With the history given (the tests' own).
    ScreenListModel(SetupModel *model, QList<History::Record> history, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of a screen by id, -1 when it is not listed.
    int rowOf(const QString &screenId) const;
    const Screen &screenAt(int row) const { return m_rows.at(row).screen; }

    Counts counts() const;
    // "6 screens · 4 set up · 1 failed · 1 running": the count, then the non-zero parts.
    QString summary() const;
    // "Tessary Setup", or "4 of 6 set up — Tessary Setup" while runs are unfinished.
    QString windowTitle() const;

    // What "Set up all" starts: every attached screen (USB, or connected over Wi-Fi) that
    // has no run yet or whose last run failed or was cancelled, in list order.
    QList<Screen> screensToSetUpAll() const;
    // "Set up all"'s tooltip: the screens it takes (the retries marked), or why it takes none.
    QString setUpAllToolTip() const;
    // The screens "Set up all" leaves out because they wait for their pairing code (after a
    // failed or cancelled pairing too).
    int screensWaitingToPair() const;
    // "Set up all" has something to start.
    bool canSetUpAll() const;
    // Under "Set up all", the screens it leaves out; empty when there are none.
    QString setUpAllNote() const;
    // Why the action cannot be used now; empty when it can.
    QString whyNotIdentify(const QString &screenId) const;
    QString whyNotManualEntry() const;
    QString whyNotQrPairing() const;
    // A screen has been set up on this computer, listed or not: in this session or before.
    // summaryChanged() tells when it may have become true.
    bool anyScreenSetUp() const;

    // How the window names a screen, wherever it does: its row, the progress heading, the
    // questions about it.
    static QString labelOf(const Screen &screen);

    // The row texts, for the window that draws them (and its tests).
    static QString setUpText();
    static QString setUpAgainText();
    static QString queuedText();
    static QString startingText();
    static QString cancelledText();
    static QString runningReason();
    static QString noAdbReason();

Q_SIGNALS:
    // The counts behind summary() and windowTitle() may have changed.
    void summaryChanged();

private:
    struct Row
    {
        Screen screen;
        QString identity;
        QString toolTip;
        QString status;
        Tone tone = Tone::neutral;
        QString action;
        bool enabled = true;
        QString whyNot;

        bool operator==(const Row &) const = default;
    };

    void watch(ProvisioningRun *run);
    void takeScreens();
    void refreshRows();
    Row rowFor(const Screen &screen) const;
    // The newest history line of the screen (by adb serial or serial number) that `wanted` takes.
    std::optional<History::Record> newestRecord(const Screen &screen,
                                                const std::function<bool(const History::Record &)> &wanted) const;

    SetupModel *m_model;
    QList<History::Record> m_history;
    QList<Row> m_rows;
};
