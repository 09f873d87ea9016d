#pragma once

#include "ui/runselection.h"

#include "discovery/screen.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class EnrollmentDialog;
class HistorySheet;
class ManualSheet;
class PairSheet;
class ProvisioningRun;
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
    // The run the progress pane shows.
    RunSelection *selection() const { return m_selection; }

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
    HistorySheet *historySheet() const;
    EnrollmentDialog *enrollmentDialog() const;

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
    void openHistorySheet();
    // "Enroll new screens with a QR code…": needs no adb; with a local APK source it asks for
    // the file first. Brought forward when it is open.
    void openEnrollmentDialog();

private:
    bool sheetOpen() const;
    // A local APK source with no file asks for the file first; `start` runs once there is one.
    void whenApkChosen(std::function<void()> start);
    // A run started from the pairing sheet that ends on a refused code brings the sheet back.
    void watchPairing(ProvisioningRun *run, const QString &code);

    SetupModel *m_model;
    RunSelection *m_selection;
    QSplitter *m_splitter;
    ScreenListPane *m_left;
    ProgressPane *m_right;
    QScrollArea *m_leftScroll;
    QScrollArea *m_rightScroll;
    QPointer<PairSheet> m_pairSheet;
    QPointer<ManualSheet> m_manualSheet;
    // The manual sheet's last started values (pairing address, code, address).
    std::optional<QStringList> m_lastManualEntry;
    QPointer<QrPairSheet> m_qrSheet;
    QPointer<HistorySheet> m_historySheet;
    QPointer<EnrollmentDialog> m_enrollmentDialog;
    std::chrono::milliseconds m_qrPatience;
};
