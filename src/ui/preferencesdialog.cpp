#include "ui/preferencesdialog.h"

#include "adb/adbprobe.h"
#include "apk/apksigner.h"
#include "base/messages.h"
#include "run/apkchecks.h"
#include "setup/setupmodel.h"
#include "ui/adbfiledialog.h"
#include "ui/serveraddresseditor.h"
#include "ui/textstyles.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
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
    , m_signersBox(new QGroupBox(tr("Trusted app signers"), this))
    , m_signersLayout(new QVBoxLayout(m_signersBox))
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
        m_model->adbChoice()->useFound();
    });
    layout->addWidget(adbBox);

    auto *serverBox = new QGroupBox(tr("Halvex server"), this);
    auto *serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(m_server);
    connect(m_server, &ServerAddressEditor::textsChanged, this, &PreferencesDialog::fitTexts);
    layout->addWidget(serverBox);

    layout->addWidget(m_signersBox);
    connect(m_model->signerPins(), &SignerPins::changed, this, &PreferencesDialog::showSigners);
    showSigners();

    auto *runsForm = new QFormLayout;
    m_parallel->setRange(1, 16);
    m_parallel->setValue(m_model->runQueue()->maxParallelRuns());
    m_parallel->setAccessibleName(tr("Screens set up at once"));
    connect(m_parallel, &QSpinBox::valueChanged, m_model, &SetupModel::setMaxParallelRuns);
    runsForm->addRow(tr("Screens set up at once:"), m_parallel);
    layout->addLayout(runsForm);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Some styles give the button a bitmap drawn for light palettes; no other button has one.
    buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_model->adbChoice(), &AdbChoice::pathChanged, this, &PreferencesDialog::showAdb);
    showAdb();
}

namespace {

QString when(const QDateTime &time)
{
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::ShortFormat) : QString();
}

QLabel *selectableLabel(const QString &text, Style style, QWidget *parent)
{
    QLabel *label = plainLabel(text, style, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// How the pin came to be, in a sentence.
QString pinStory(const SignerPin &pin)
{
    QString story;
    switch (pin.origin) {
    case SignerPin::Origin::firstUse:
        story = PreferencesDialog::tr("Trusted since %1, when its first build was set up.").arg(when(pin.since));
        break;
    case SignerPin::Origin::accepted:
        story = PreferencesDialog::tr("Accepted by the operator on %1.").arg(when(pin.since));
        break;
    case SignerPin::Origin::rotated:
        story = PreferencesDialog::tr("Trusted since %1, rotated from %2.")
                    .arg(when(pin.since), ApkChecks::shortFingerprint(pin.previousSha256));
        break;
    }
    if (!pin.from.isEmpty())
        story += QLatin1Char(' ') + PreferencesDialog::tr("First seen at %1 (version %2).").arg(pin.from, pin.version);
    return story;
}

} // namespace

void PreferencesDialog::showSigners()
{
    // Rebuilt whole: the list changes rarely, from a run or a button here. The old one may
    // hold the button whose click led here: it goes once that click is over.
    if (m_signers) {
        m_signersLayout->removeWidget(m_signers);
        m_signers->hide();
        m_signers->deleteLater();
    }
    m_signers = new QWidget(m_signersBox);
    auto *list = new QVBoxLayout(m_signers);
    list->setContentsMargins(0, 0, 0, 0);
    const QList<SignerPin> pins = m_model->signerPins()->all();
    if (pins.isEmpty()) {
        QLabel *none = selectableLabel(tr("None yet. The signer of the first published build set up from a Halvex server "
                                          "is trusted for that server; a later build signed by another key is refused "
                                          "before anything is installed."),
                                       Style::caption, m_signers);
        makeSecondary(none);
        list->addWidget(none);
    }
    for (const SignerPin &pin : pins) {
        list->addWidget(selectableLabel(pin.server, Style::body, m_signers));
        QLabel *fingerprint = selectableLabel(ApkChecks::wrapFingerprints(ApkSigner::fingerprint(pin.sha256)), Style::caption,
                                              m_signers);
        fingerprint->setFont(monospace(Style::caption));
        fingerprint->setAccessibleName(tr("Trusted signer of %1").arg(pin.server));
        list->addWidget(fingerprint);
        QLabel *story = selectableLabel((pin.subject.isEmpty() ? QString() : pin.subject + QLatin1Char('\n')) + pinStory(pin),
                                        Style::caption, m_signers);
        makeSecondary(story);
        list->addWidget(story);
        auto *buttons = new QHBoxLayout;
        if (pin.refused) {
            const SignerPin::Refused &refused = *pin.refused;
            QLabel *warning = selectableLabel(
                tr("On %1 a published build (version %2) signed by another key was refused:").arg(when(refused.at), refused.version),
                Style::caption, m_signers);
            Colors::setForeground(warning, Colors::red(palette()));
            list->addWidget(warning);
            QLabel *newKey = selectableLabel(ApkChecks::wrapFingerprints(ApkSigner::fingerprint(refused.sha256))
                                                 + (refused.subject.isEmpty() ? QString() : QLatin1Char('\n') + refused.subject),
                                             Style::caption, m_signers);
            newKey->setFont(monospace(Style::caption));
            newKey->setAccessibleName(tr("Refused signer of %1").arg(pin.server));
            list->addWidget(newKey);
            auto *accept = new QPushButton(tr("Trust the new key"), m_signers);
            accept->setAccessibleName(tr("Trust the new key for %1").arg(pin.server));
            accept->setToolTip(tr("Only if your organization changed its signing key: the builds signed by the key "
                                  "trusted now are refused from then on."));
            const QString server = pin.server;
            const QString sha256 = refused.sha256;
            connect(accept, &QPushButton::clicked, this, [this, server, sha256] { m_model->signerPins()->accept(server, sha256); });
            buttons->addWidget(accept);
        }
        auto *forget = new QPushButton(tr("Forget"), m_signers);
        forget->setAccessibleName(tr("Forget the signer of %1").arg(pin.server));
        forget->setToolTip(tr("The next published build set up from this server is trusted, whoever signed it."));
        const QString server = pin.server;
        connect(forget, &QPushButton::clicked, this, [this, server] { m_model->signerPins()->forget(server); });
        buttons->addWidget(forget);
        buttons->addStretch();
        list->addLayout(buttons);
    }
    m_signersLayout->addWidget(m_signers);
    m_signers->show();
    if (isVisible())
        fitTexts();
}

void PreferencesDialog::showAdb()
{
    const std::optional<QString> &path = m_model->adbChoice()->path();
    m_adbPath->setText(path ? *path : tr("adb was not found"));
    m_adbAbilities->setText(path ? tr("Asking it…") : QString());
    m_useFound->setEnabled(m_model->preferences().adbPath().has_value());
    if (path)
        describeAdb();
    else
        Q_EMIT adbDescribed();
}

void PreferencesDialog::describeAdb()
{
    const QString path = m_model->adbChoice()->path().value_or(QString());
    // A dialog that has closed by then hears nothing.
    QCoro::connect(AdbProbe::run(path, this), this, [this, path](const AdbProbe &probe) {
        // Another adb may have been chosen meanwhile.
        if (m_model->adbChoice()->path().value_or(QString()) != path)
            return;
        m_adbAbilities->setText(probe.isAdb ? probe.description() : probe.refusal);
        fitTexts();
        Q_EMIT adbDescribed();
    });
}

void PreferencesDialog::openAdbChooser()
{
    QFileDialog *dialog = AdbFileDialog::make(this, tr("Choose adb"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { chooseAdb(path); });
    dialog->open();
}

QCoro::Task<> PreferencesDialog::chooseAdb(QString path)
{
    QPointer<PreferencesDialog> self(this);
    const QString refusal = co_await m_model->adbChoice()->choose(path);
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
