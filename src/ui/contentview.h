#pragma once

#include "setup/records.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

class ManualSheet;
class PairSheet;
class ProgressPane;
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
    void openManualSheet();
    void openQrPairSheet();

private:
    bool sheetOpen() const;

    SetupModel *m_model;
    QSplitter *m_splitter;
    ScreenListPane *m_left;
    ProgressPane *m_right;
    QPointer<PairSheet> m_pairSheet;
    QPointer<ManualSheet> m_manualSheet;
    QPointer<QrPairSheet> m_qrSheet;
    std::chrono::milliseconds m_qrPatience;
};
