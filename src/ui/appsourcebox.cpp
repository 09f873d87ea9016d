#include "ui/appsourcebox.h"

#include "base/messages.h"
#include "run/apkchecks.h"
#include "setup/setupmodel.h"
#include "ui/elidedlabel.h"
#include "ui/segmentbutton.h"
#include "ui/serveraddresseditor.h"
#include "ui/textstyles.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TextStyles;

QString AppSourceBox::missingApkNote(const QString &path)
{
    return tr("The APK file chosen last time (%1) is no longer there, so the latest published app will be installed.")
        .arg(QFileInfo(path).fileName());
}

AppSourceBox::AppSourceBox(SetupModel *model, QWidget *parent)
    : QGroupBox(tr("App to install"), parent)
    , m_model(model)
{
    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(8);

    // A two-segment control: adjacent exclusive toggle buttons.
    m_sourceGroup = new QButtonGroup(this);
    m_sourceGroup->setExclusive(true);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    const QList<ApkSource> sources = ApkSources::all();
    for (ApkSource source : sources) {
        const auto position = source == sources.first() ? SegmentButton::Position::first
                              : source == sources.last() ? SegmentButton::Position::last
                                                         : SegmentButton::Position::middle;
        auto *segment = new SegmentButton(ApkSources::label(source), position, this);
        segment->setAccessibleName(ApkSources::label(source));
        segment->setAccessibleDescription(tr("App to install"));
        m_sourceGroup->addButton(segment, int(source));
        segments->addWidget(segment);
    }
    segments->addStretch();
    stack->addLayout(segments);
    connect(m_sourceGroup, &QButtonGroup::idClicked, this, [this](int id) { m_model->setApkSource(ApkSource(id)); });

    if (const std::optional<QString> &missing = m_model->missingLocalApk()) {
        m_missingApkNote = plainLabel(missingApkNote(*missing), Style::caption, this);
        m_missingApkNote->setWordWrap(true);
        m_missingApkNote->setToolTip(*missing);
        makeSecondary(m_missingApkNote);
        stack->addWidget(m_missingApkNote);
        // The note is about the start-up choice; any new choice makes it old news.
        connect(m_model, &SetupModel::apkSourceChanged, m_missingApkNote, &QWidget::hide);
        connect(m_model, &SetupModel::localApkChanged, m_missingApkNote, &QWidget::hide);
    }

    m_serverRow = new QWidget(this);
    auto *serverLayout = new QHBoxLayout(m_serverRow);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    auto *serverLabel = plainLabel(tr("Halvex:"), Style::body, m_serverRow);
    m_serverEditor = new ServerAddressEditor(m_model, ServerAddressEditor::Form::compact, m_serverRow);
    serverLabel->setBuddy(m_serverEditor->addressField());
    // Level with the field when the editor grows a line of its answer below it.
    serverLabel->setMinimumHeight(m_serverEditor->addressField()->sizeHint().height());
    serverLayout->addWidget(serverLabel, 0, Qt::AlignTop);
    serverLayout->addWidget(m_serverEditor, 1);
    stack->addWidget(m_serverRow);

    m_fileRow = new QWidget(this);
    auto *fileLayout = new QHBoxLayout(m_fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_fileName = new ElidedLabel(m_fileRow);
    apply(m_fileName, Style::body);
    m_chooseButton = new QPushButton(tr("Choose…"), m_fileRow);
    m_chooseButton->setAccessibleName(tr("Choose APK file"));
    connect(m_chooseButton, &QPushButton::clicked, this, [this] { chooseApk(); });
    fileLayout->addWidget(m_fileName, 1);
    fileLayout->addWidget(m_chooseButton);
    stack->addWidget(m_fileRow);

    // What the chosen file is: the verdict, version and signer, and the rest under Details.
    m_apkSummary = new QWidget(this);
    auto *summaryLayout = new QVBoxLayout(m_apkSummary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(2);
    m_apkVerdict = plainLabel(QString(), Style::caption, m_apkSummary);
    m_apkVerdict->setWordWrap(true);
    m_apkVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_apkVerdict->setAccessibleName(tr("Chosen APK"));
    summaryLayout->addWidget(m_apkVerdict);
    auto *detailRow = new QHBoxLayout;
    m_apkDetail = plainLabel(QString(), Style::caption, m_apkSummary);
    m_apkDetail->setWordWrap(true);
    m_apkDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    makeSecondary(m_apkDetail);
    m_detailsButton = new QPushButton(tr("Details"), m_apkSummary);
    m_detailsButton->setCheckable(true);
    m_detailsButton->setFlat(true);
    m_detailsButton->setAccessibleName(tr("APK details"));
    detailRow->addWidget(m_apkDetail, 1);
    detailRow->addWidget(m_detailsButton, 0, Qt::AlignTop);
    summaryLayout->addLayout(detailRow);
    m_apkFacts = new QWidget(m_apkSummary);
    m_apkFactsLayout = new QFormLayout(m_apkFacts);
    m_apkFactsLayout->setContentsMargins(0, 0, 0, 0);
    m_apkFactsLayout->setVerticalSpacing(1);
    m_apkFacts->hide();
    summaryLayout->addWidget(m_apkFacts);
    connect(m_detailsButton, &QPushButton::toggled, m_apkFacts, &QWidget::setVisible);
    stack->addWidget(m_apkSummary);

    connect(m_model, &SetupModel::apkSourceChanged, this, &AppSourceBox::showApkSource);
    connect(m_model, &SetupModel::localApkChanged, this, &AppSourceBox::showLocalApk);
    showApkSource();
    showLocalApk();
}

QList<QWidget *> AppSourceBox::tabChain() const
{
    QList<QWidget *> chain;
    for (QAbstractButton *segment : m_sourceGroup->buttons())
        chain << segment;
    chain << m_serverEditor->tabChain() << m_chooseButton << m_detailsButton;
    return chain;
}

void AppSourceBox::chooseApk(std::function<void()> then)
{
    auto *dialog = new QFileDialog(window(), tr("Choose the Tessary APK to install"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog matches name filters in any letter case; the upper-case pattern is
    // for native dialogs that do not.
    dialog->setNameFilter(tr("APK files (*.apk *.APK)"));
    dialog->setWindowModality(Qt::WindowModal);
    // The model applies the extension rule; anything else leaves it unchanged.
    connect(dialog, &QFileDialog::fileSelected, this, [this, then = std::move(then)](const QString &path) {
        if (m_model->chooseLocalApk(path) && then)
            then();
    });
    dialog->open();
}

void AppSourceBox::showApkSource()
{
    const ApkSource source = m_model->apkSource();
    m_sourceGroup->button(int(source))->setChecked(true);
    m_serverRow->setVisible(source == ApkSource::published);
    m_fileRow->setVisible(source == ApkSource::localFile);
    m_apkSummary->setVisible(source == ApkSource::localFile && m_model->localApk().has_value());
}

void AppSourceBox::showLocalApk()
{
    const std::optional<QString> &path = m_model->localApk();
    m_fileName->setFullText(path ? QFileInfo(*path).fileName() : tr("No file chosen"));
    ++m_readGeneration;
    m_apkSummary->setVisible(m_model->apkSource() == ApkSource::localFile && path.has_value());
    if (path)
        describeLocalApk(*path);
}

void AppSourceBox::describeLocalApk(const QString &path)
{
    const quint64 generation = m_readGeneration;
    m_apkVerdict->setText(tr("Reading the APK…"));
    Colors::setForeground(m_apkVerdict, Colors::secondary(palette()));
    m_apkDetail->clear();
    m_detailsButton->setChecked(false);
    m_detailsButton->hide();
    while (m_apkFactsLayout->rowCount() > 0)
        m_apkFactsLayout->removeRow(0);

    // A box that has gone by then hears nothing.
    QCoro::connect(ApkChecks::read(path), this, [this, generation](const ApkResult<ApkInfo> &read) {
        // Another file was chosen meanwhile.
        if (generation == m_readGeneration)
            showApkRead(read);
    });
}

void AppSourceBox::showApkRead(const ApkResult<ApkInfo> &read)
{
    if (!read) {
        m_apkVerdict->setText(Messages::notAnApk(read.error().message));
        Colors::setForeground(m_apkVerdict, Colors::red(palette()));
        Q_EMIT localApkDescribed();
        return;
    }
    const ApkInfo &info = read.value();
    const bool usable = ApkChecks::routes(info).adb;
    const bool testBuild = info.debuggable || info.testOnly;
    m_apkVerdict->setText(ApkChecks::usability(info));
    Colors::setForeground(m_apkVerdict, !usable     ? Colors::red(palette())
                                        : testBuild ? Colors::orange(palette())
                                                    : Colors::secondary(palette()));
    const QString detail = ApkChecks::detail(info);
    m_apkDetail->setText(testBuild ? Messages::testBuild(detail, info.debuggable, info.testOnly) : detail);
    for (const ApkChecks::Row &row : ApkChecks::summary(info)) {
        QLabel *label = plainLabel(row.label + QLatin1Char(':'), Style::caption, m_apkFacts);
        makeSecondary(label);
        QLabel *value = plainLabel(ApkChecks::wrapFingerprints(row.value), Style::caption, m_apkFacts);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_apkFactsLayout->addRow(label, value);
    }
    m_detailsButton->show();
    Q_EMIT localApkDescribed();
}
