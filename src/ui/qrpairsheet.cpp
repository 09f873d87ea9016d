#include "ui/qrpairsheet.h"

#include "setup/setupmodel.h"
#include "ui/qrcodewidget.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TextStyles;

QString QrPairSheet::waitingText() { return tr("Waiting for a screen to scan the code…"); }

QString QrPairSheet::timedOutText() { return tr("No screen scanned the code in time. Click New code for a fresh one."); }

QrPairSheet::QrPairSheet(SetupModel *model, QWidget *parent, std::chrono::milliseconds patience)
    : Sheet(parent)
    , m_model(model)
    , m_patience(patience)
    , m_newCode(new QPushButton(tr("New code"), this))
    , m_code(new QrCodeWidget(this))
    , m_spinner(new Spinner(0.9, this))
    , m_status(new QLabel(waitingText(), this))
{
    setWindowTitle(tr("Pair with QR code"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);

    auto *title = new QLabel(tr("Pair with QR code"), this);
    apply(title, Style::title3, true);
    layout->addWidget(title);

    layout->addWidget(m_code, 0, Qt::AlignHCenter);

    auto *how = new QLabel(tr("On the screen: Settings → Developer options → Wireless debugging → "
                                          "Pair device with QR code, then scan this code."),
                           this);
    how->setWordWrap(true);
    apply(how, Style::body);
    layout->addWidget(how);

    auto *waiting = new QHBoxLayout;
    waiting->setSpacing(8);
    m_status->setWordWrap(true);
    apply(m_status, Style::callout);
    makeSecondary(m_status);
    waiting->addWidget(m_spinner, 0, Qt::AlignVCenter);
    waiting->addWidget(m_status, 1);
    layout->addLayout(waiting);

    QHBoxLayout *buttons = buttonRow(nullptr);
    m_newCode->setAccessibleName(m_newCode->text());
    m_newCode->setAutoDefault(false);
    m_newCode->hide();
    connect(m_newCode, &QPushButton::clicked, this, &QrPairSheet::newCode);
    buttons->insertWidget(1, m_newCode);
    layout->addLayout(buttons);

    // The watcher reads the running discovery loop's passes.
    model->discovery()->start();
    watch();
    fixWidth(420);
}

void QrPairSheet::watch()
{
    delete m_watcher;
    m_watcher = m_model->watchQrPairing(QrPairingPayload::generate(), m_patience, this);
    // The watcher has already asked the model for the run.
    connect(m_watcher, &QrPairingWatcher::scanned, this, [this] { accept(); });
    connect(m_watcher, &QrPairingWatcher::timedOut, this, &QrPairSheet::giveUp);
    m_code->setText(m_watcher->payload().text());
    m_code->setDimmed(false);
}

void QrPairSheet::newCode()
{
    watch();
    m_status->setText(waitingText());
    m_spinner->show();
    m_newCode->hide();
}

void QrPairSheet::done(int result)
{
    // Cancel must not let a late scan start a run.
    m_watcher->stop();
    Sheet::done(result);
}

void QrPairSheet::giveUp()
{
    m_status->setText(timedOutText());
    m_spinner->hide();
    m_code->setDimmed(true);
    m_newCode->show();
    m_newCode->setFocus();
}
