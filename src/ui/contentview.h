#pragma once

#include "setup/records.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class ManualSheet;
class PairSheet;
class ProgressPane;
class QScrollArea;
class QSplitter;
class QrPairSheet;
class ScreenListPane;
class SetupModel;

// The window's content: the screen list on the left, the progress of the run on the
// right, and the sheets that start a run.
class ContentView : public QWidget
{
    Q_OBJECT
public:
    explicit ContentView(SetupModel *model, QWidget *parent = nullptr);

    ScreenListPane *screenListPane() const { return m_left; }
    ProgressPane *progressPane() const { return m_right; }
    QSplitter *splitter() const { return m_splitter; }

    // The size at which nothing needs scrolling, and at least 880 x 620.
    QSize comfortableSize() const;
    // Lets the panes shrink (and scroll) so that the content fits `available`.
    void fitTo(const QSize &available);

    // The sheet currently open, if any.
    PairSheet *pairSheet() const;
    ManualSheet *manualSheet() const;
    QrPairSheet *qrPairSheet() const;

    // How long the QR sheet waits for a scan; tests shorten it.
    void setQrPatience(std::chrono::milliseconds patience) { m_qrPatience = patience; }

    // A row's "Set up": screens waiting for their code get the pairing sheet, every other
    // screen starts at once without a code.
    void setUpScreen(const Screen &screen);
    void openPairSheet(const Screen &screen);
    // The sheet again after a wrong code: the failure under the field, the code selected.
    void reopenPairSheet(const Screen &screen, const QString &code, const QString &failure);
    void openManualSheet();
    void openQrPairSheet();

private:
    bool sheetOpen() const;
    // A local APK source with no file asks for the file first; `start` runs once there is one.
    void whenApkChosen(std::function<void()> start);
    void checkPairingFailure();

    SetupModel *m_model;
    QSplitter *m_splitter;
    ScreenListPane *m_left;
    ProgressPane *m_right;
    QScrollArea *m_leftScroll;
    QScrollArea *m_rightScroll;
    QPointer<PairSheet> m_pairSheet;
    QPointer<ManualSheet> m_manualSheet;
    QPointer<QrPairSheet> m_qrSheet;
    std::chrono::milliseconds m_qrPatience;
    // The screen and code of a run started from the pairing sheet, until it ends.
    std::optional<std::pair<Screen, QString>> m_pairingRun;
};
