#include "ui/appsourcebox.h"

#include "setup/setupmodel.h"
#include "ui/elidedlabel.h"
#include "ui/segmentbutton.h"
#include "ui/serveraddresseditor.h"
#include "ui/textstyles.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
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
    chain << m_serverEditor->tabChain() << m_chooseButton;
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
}

void AppSourceBox::showLocalApk()
{
    const std::optional<QString> &path = m_model->localApk();
    m_fileName->setFullText(path ? QFileInfo(*path).fileName() : tr("No file chosen"));
}
