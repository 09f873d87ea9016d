#include "ui/preferencesdialog.h"

#include "adb/adbprobe.h"
#include "setup/messages.h"
#include "setup/setupmodel.h"
#include "ui/serveraddresseditor.h"
#include "ui/textstyles.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace TextStyles;

PreferencesDialog::PreferencesDialog(SetupModel *model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_adbPath(new QLabel(this))
    , m_adbAbilities(new QLabel(this))
    , m_adbRefusal(new QLabel(this))
    , m_chooseAdb(new QPushButton(tr("Choose adb…"), this))
    , m_useFound(new QPushButton(tr("Use the one found automatically"), this))
    , m_server(new ServerAddressEditor(model, ServerAddressEditor::Form::full, this))
    , m_parallel(new QSpinBox(this))
{
    setWindowTitle(tr("Preferences"));
    auto *layout = new QVBoxLayout(this);

    auto *adbBox = new QGroupBox(tr("adb"), this);
    auto *adbLayout = new QVBoxLayout(adbBox);
    for (QLabel *label : {m_adbPath, m_adbAbilities, m_adbRefusal}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        adbLayout->addWidget(label);
    }
    m_adbPath->setAccessibleName(tr("adb in use"));
    m_adbAbilities->setAccessibleName(tr("What this adb can do"));
    makeSecondary(m_adbAbilities);
    Colors::setForeground(m_adbRefusal, Colors::red(palette()));
    m_adbRefusal->hide();
    auto *adbButtons = new QHBoxLayout;
    adbButtons->addWidget(m_chooseAdb);
    adbButtons->addWidget(m_useFound);
    adbButtons->addStretch();
    adbLayout->addLayout(adbButtons);
    m_chooseAdb->setAccessibleName(m_chooseAdb->text());
    m_useFound->setAccessibleName(m_useFound->text());
    connect(m_chooseAdb, &QPushButton::clicked, this, &PreferencesDialog::openAdbChooser);
    connect(m_useFound, &QPushButton::clicked, this, [this] {
        m_adbRefusal->hide();
        m_model->useFoundAdb();
    });
    layout->addWidget(adbBox);

    auto *serverBox = new QGroupBox(tr("Halvex server"), this);
    auto *serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(m_server);
    connect(m_server, &ServerAddressEditor::textsChanged, this, &PreferencesDialog::fitTexts);
    layout->addWidget(serverBox);

    auto *runsForm = new QFormLayout;
    m_parallel->setRange(1, 16);
    m_parallel->setValue(m_model->maxParallelRuns());
    m_parallel->setAccessibleName(tr("Screens set up at once"));
    connect(m_parallel, &QSpinBox::valueChanged, m_model, &SetupModel::setMaxParallelRuns);
    runsForm->addRow(tr("Screens set up at once:"), m_parallel);
    layout->addLayout(runsForm);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Some styles give the button a bitmap drawn for light palettes; no other button has one.
    buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_model, &SetupModel::adbPathChanged, this, &PreferencesDialog::showAdb);
    showAdb();
}

void PreferencesDialog::showAdb()
{
    const std::optional<QString> &path = m_model->adbPath();
    m_adbPath->setText(path ? *path : tr("adb was not found"));
    m_adbAbilities->setText(path ? tr("Asking it…") : QString());
    m_useFound->setEnabled(m_model->preferences().adbPath().has_value());
    if (path)
        describeAdb();
    else
        Q_EMIT adbDescribed();
}

QCoro::Task<> PreferencesDialog::describeAdb()
{
    const QString path = m_model->adbPath().value_or(QString());
    QPointer<PreferencesDialog> self(this);
    const AdbProbe probe = co_await AdbProbe::run(path);
    // The dialog may have closed, or another adb been chosen, meanwhile.
    if (!self || m_model->adbPath().value_or(QString()) != path)
        co_return;
    m_adbAbilities->setText(probe.isAdb ? probe.description() : probe.refusal);
    fitTexts();
    Q_EMIT adbDescribed();
}

void PreferencesDialog::openAdbChooser()
{
    auto *dialog = new QFileDialog(this, tr("Choose adb"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { chooseAdb(path); });
    dialog->open();
}

QCoro::Task<> PreferencesDialog::chooseAdb(QString path)
{
    QPointer<PreferencesDialog> self(this);
    const QString refusal = co_await m_model->chooseAdb(path);
    if (!self)
        co_return;
    m_adbRefusal->setText(refusal);
    m_adbRefusal->setVisible(!refusal.isEmpty());
    fitTexts();
}

void PreferencesDialog::fitTexts()
{
    // A label's new text reaches this layout only once its box has laid itself out again, a
    // posted event; until then the box's cached height is the old one.
    for (QGroupBox *box : findChildren<QGroupBox *>())
        box->updateGeometry();
    QLayout *content = layout();
    content->activate();
    const int needed = content->hasHeightForWidth() ? content->totalHeightForWidth(width()) : sizeHint().height();
    if (needed > height())
        resize(width(), needed);
}
