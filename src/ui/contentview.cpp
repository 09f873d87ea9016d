#include "ui/contentview.h"

#include "setup/manualentry.h"
#include "setup/qrpairing.h"
#include "setup/screenstatus.h"
#include "setup/setupmodel.h"
#include "ui/manualsheet.h"
#include "ui/pairsheet.h"
#include "ui/progresspane.h"
#include "ui/qrpairsheet.h"
#include "ui/screenlistpane.h"

#include <QHBoxLayout>
#include <QSplitter>

ContentView::ContentView(SetupModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_left(new ScreenListPane(model, m_splitter))
    , m_right(new ProgressPane(model, m_splitter))
    , m_qrPatience(QrPairingWatcher::defaultPatience)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_left->setMinimumWidth(380);
    m_right->setMinimumWidth(420);
    m_splitter->addWidget(m_left);
    m_splitter->addWidget(m_right);
    m_splitter->setChildrenCollapsible(false);
    // The left pane keeps its ideal width; extra room goes to the log.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({420, 600});

    connect(m_left, &ScreenListPane::setUpRequested, this, &ContentView::setUpScreen);
    connect(m_left, &ScreenListPane::manualEntryRequested, this, &ContentView::openManualSheet);
    connect(m_left, &ScreenListPane::qrPairingRequested, this, &ContentView::openQrPairSheet);
}

PairSheet *ContentView::pairSheet() const { return m_pairSheet; }
ManualSheet *ContentView::manualSheet() const { return m_manualSheet; }
QrPairSheet *ContentView::qrPairSheet() const { return m_qrSheet; }

bool ContentView::sheetOpen() const
{
    return m_pairSheet || m_manualSheet || m_qrSheet;
}

void ContentView::setUpScreen(const Screen &screen)
{
    if (ScreenStatus::needsPairingCode(screen))
        openPairSheet(screen);
    else
        m_model->setUp(screen, QString(), std::nullopt, std::nullopt);
}

void ContentView::openPairSheet(const Screen &screen)
{
    if (sheetOpen())
        return;
    m_pairSheet = new PairSheet(screen, window());
    connect(m_pairSheet, &PairSheet::started, m_model, [model = m_model, screen](const QString &code) {
        model->setUp(screen, code, std::nullopt, std::nullopt);
    });
    m_pairSheet->open();
}

void ContentView::openManualSheet()
{
    if (sheetOpen())
        return;
    m_manualSheet = new ManualSheet(window());
    connect(m_manualSheet, &ManualSheet::started, m_model,
            [model = m_model](const QString &pair, const QString &code, const QString &connect) {
                const ManualEntry::Request request = ManualEntry::fromTypedAddresses(pair, code, connect);
                model->setUp(request.screen, request.code, request.pairAddress, request.connectAddress);
            });
    m_manualSheet->open();
}

void ContentView::openQrPairSheet()
{
    if (sheetOpen())
        return;
    m_qrSheet = new QrPairSheet(m_model, window(), m_qrPatience);
    m_qrSheet->open();
}
