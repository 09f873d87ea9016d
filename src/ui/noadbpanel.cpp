#include "ui/noadbpanel.h"

#include "adb/adbrunner.h"
#include "setup/setupmodel.h"
#include "ui/adbfiledialog.h"
#include "ui/elidedlabel.h"
#include "ui/linklabel.h"
#include "ui/textstyles.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace TextStyles;

QString NoAdbPanel::title() { return tr("adb was not found"); }

QString NoAdbPanel::getAdbText()
{
    return tr("Install Android platform-tools 31 or newer (%1), set ANDROID_HOME to the folder that holds "
              "platform-tools, and start Tessary Setup again. Or choose the adb program yourself.");
}

NoAdbPanel::NoAdbPanel(SetupModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 8, 12, 8);
    stack->setSpacing(6);
    stack->addWidget(plainLabel(title(), Style::headline, this));

    stack->addWidget(plainLabel(tr("Looked in:"), Style::callout, this));
    m_lookedIn = new QWidget(this);
    auto *places = new QVBoxLayout(m_lookedIn);
    places->setContentsMargins(8, 0, 0, 0);
    places->setSpacing(2);
    stack->addWidget(m_lookedIn);

    // The page's address opens in the browser, by mouse or from the keyboard (Tab, Return).
    m_getAdb = new LinkLabel(this);
    apply(m_getAdb, Style::callout);
    const QUrl page(platformToolsPage);
    m_getAdb->setText(withLink(getAdbText(), platformToolsPage, page.host() + page.path()));
    stack->addWidget(m_getAdb);

    m_chooseAdbButton = new QPushButton(tr("Choose adb…"), this);
    m_chooseAdbButton->setAccessibleName(m_chooseAdbButton->text());
    m_chooseAdbButton->setToolTip(tr("Pick the adb program inside Android platform-tools"));
    connect(m_chooseAdbButton, &QPushButton::clicked, this, &NoAdbPanel::chooseAdb);
    stack->addWidget(m_chooseAdbButton, 0, Qt::AlignLeft);

    m_adbRefused = plainLabel(QString(), Style::callout, this);
    m_adbRefused->setWordWrap(true);
    m_adbRefused->hide();
    Colors::setForeground(m_adbRefused, Colors::red(palette()));
    stack->addWidget(m_adbRefused);

    connect(m_model->adbChoice(), &AdbChoice::pathChanged, this, &NoAdbPanel::showAdbState);
    showAdbState();
}

QList<QWidget *> NoAdbPanel::tabChain() const
{
    return {m_getAdb, m_chooseAdbButton};
}

void NoAdbPanel::showAdbState()
{
    const bool found = m_model->adbChoice()->path().has_value();
    setVisible(!found);
    if (found) {
        m_adbRefused->hide();
        return;
    }
    QLayout *places = m_lookedIn->layout();
    while (QLayoutItem *item = places->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &place : Adb::candidatePaths()) {
        auto *line = new ElidedLabel(m_lookedIn);
        apply(line, Style::caption);
        makeSecondary(line);
        line->setFullText(place);
        places->addWidget(line);
    }
}

void NoAdbPanel::chooseAdb()
{
    QFileDialog *dialog = AdbFileDialog::make(window(), tr("Choose adb"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { useAdb(path); });
    dialog->open();
}

void NoAdbPanel::useAdb(const QString &path)
{
    // A panel that has gone by then hears nothing.
    QCoro::connect(m_model->adbChoice()->choose(path), this, [this](const QString &refusal) {
        m_adbRefused->setText(refusal);
        m_adbRefused->setVisible(!refusal.isEmpty());
    });
}

void NoAdbPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A switch between light and dark: the fixed warning red has a variant for each.
    if (event->type() == QEvent::PaletteChange && m_adbRefused)
        Colors::setForeground(m_adbRefused, Colors::red(palette()));
}
