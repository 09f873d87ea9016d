#include "ui/screenlistpane.h"

#include "adb/adbrunner.h"
#include "setup/history.h"
#include "setup/screenstatus.h"
#include "setup/setupmodel.h"
#include "ui/elidedlabel.h"
#include "ui/icons.h"
#include "ui/segmentbutton.h"
#include "ui/spinner.h"
#include "ui/textstyles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace TextStyles;

// One screen in the list: icon, name, status line (the screen's run when it has one) and its
// "Set up" button. A click anywhere but on the button selects the row's run.
class ScreenRow : public QWidget
{
public:
    enum class Tone { plain, failure };

    explicit ScreenRow(QWidget *parent)
        : QWidget(parent)
        , m_icon(new IconWidget(Icon::tv, 18, this))
        , m_name(new ElidedLabel(this))
        , m_spinner(new Spinner(10, this))
        , m_status(new ElidedLabel(this))
        , m_setUp(new QPushButton(QStringLiteral("Set up"), this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 3, 8, 3);
        layout->setSpacing(8);

        auto *iconBox = new QWidget(this);
        iconBox->setFixedWidth(22);
        auto *iconLayout = new QHBoxLayout(iconBox);
        iconLayout->setContentsMargins(0, 0, 0, 0);
        iconLayout->addWidget(m_icon, 0, Qt::AlignCenter);
        layout->addWidget(iconBox);

        QFont nameFont = TextStyles::font(Style::body);
        nameFont.setWeight(QFont::Medium);
        m_name->setFont(nameFont);
        apply(m_status, Style::caption);
        m_status->setElideMode(Qt::ElideRight);
        auto *statusLine = new QHBoxLayout;
        statusLine->setSpacing(4);
        statusLine->addWidget(m_spinner, 0, Qt::AlignVCenter);
        statusLine->addWidget(m_status, 1);
        m_spinner->hide();
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(m_name);
        texts->addLayout(statusLine);
        // The texts give way to the button, however long the screen's name.
        layout->addLayout(texts, 1);

        layout->addWidget(m_setUp, 0, Qt::AlignVCenter);
        applyTone();
    }

    void setScreen(const Screen &screen)
    {
        m_screen = screen;
        m_icon->setIcon(screen.isUSB ? Icon::cableConnector : Icon::tv);
        m_icon->setAccessibleName(screen.isUSB ? QStringLiteral("USB") : QStringLiteral("Network screen"));
        // Long names shorten in the middle; the whole name is in the tooltip.
        m_name->setFullText(screen.label);
    }

    void setStatus(const QString &text, Tone tone, bool spinning)
    {
        if (m_status->fullText() != text)
            m_status->setFullText(text);
        m_tone = tone;
        m_spinner->setVisible(spinning);
        applyTone();
    }

    void setButton(const QString &text, bool enabled, const QString &toolTip)
    {
        m_setUp->setText(text);
        // Every row's button reads the same; the name tells them apart for screen readers.
        m_setUp->setAccessibleName(text + QLatin1Char(' ') + m_screen.label);
        m_setUp->setEnabled(enabled);
        m_setUp->setToolTip(toolTip);
    }

    void setSelected(bool selected)
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        update();
    }

    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

    const Screen &screen() const { return m_screen; }
    QPushButton *setUpButton() const { return m_setUp; }
    ElidedLabel *statusLabel() const { return m_status; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The button takes its own clicks; the labels pass theirs on to the row.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
        QWidget::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), Colors::tint(palette().color(QPalette::Highlight), 0.18));
    }

    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // The failure red has a light and a dark variant.
        if (event->type() == QEvent::PaletteChange && m_status)
            applyTone();
    }

private:
    void applyTone()
    {
        if (m_tone == Tone::failure)
            Colors::setForeground(m_status, Colors::red(palette()));
        else
            makeSecondary(m_status);
    }

    Screen m_screen;
    IconWidget *m_icon;
    ElidedLabel *m_name;
    Spinner *m_spinner;
    ElidedLabel *m_status;
    QPushButton *m_setUp;
    Tone m_tone = Tone::plain;
    bool m_selected = false;
    std::function<void()> m_onClick;
};

namespace {

QLabel *label(const QString &text, Style style, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    apply(l, style, bold);
    return l;
}

QLabel *emphasisLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(emphasisToHtml(text), parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    apply(l, Style::callout);
    return l;
}

} // namespace

QString ScreenListPane::missingApkNote(const QString &path)
{
    return QStringLiteral("The APK file chosen last time (") + QFileInfo(path).fileName()
           + QStringLiteral(") is no longer there, so the latest published app will be installed.");
}

ScreenListPane::ScreenListPane(SetupModel *model, RunSelection *selection, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_selection(selection)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);

    layout->addWidget(label(QStringLiteral("Tessary Setup"), Style::title, this, true));
    layout->addWidget(buildInstructions());
    layout->addWidget(buildAppSource());
    layout->addWidget(buildScreensHeader());
    layout->addWidget(buildScreenList(), 1);

    m_manualButton = new QPushButton(QStringLiteral("Enter IP address manually…"), this);
    m_manualButton->setAccessibleName(m_manualButton->text());
    m_qrButton = new QPushButton(QStringLiteral("Pair with QR code…"), this);
    m_qrButton->setAccessibleName(m_qrButton->text());
    m_manualButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    m_qrButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(m_manualButton, &QPushButton::clicked, this, &ScreenListPane::manualEntryRequested);
    connect(m_qrButton, &QPushButton::clicked, this, &ScreenListPane::qrPairingRequested);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_manualButton);
    buttons->addWidget(m_qrButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_model, &SetupModel::apkSourceChanged, this, &ScreenListPane::showApkSource);
    connect(m_model, &SetupModel::localApkChanged, this, &ScreenListPane::showLocalApk);
    connect(m_model, &SetupModel::serverURLChanged, this, &ScreenListPane::showServerURL);
    connect(m_model, &SetupModel::adbWarningChanged, this, &ScreenListPane::showAdbState);
    connect(m_model, &SetupModel::adbPathChanged, this, &ScreenListPane::showAdbState);
    connect(m_model, &SetupModel::screensChanged, this, &ScreenListPane::showScreens);
    connect(m_model, &SetupModel::runsChanged, this, &ScreenListPane::showRuns);
    connect(m_selection, &RunSelection::selectedRunChanged, this, &ScreenListPane::showRuns);
    connect(m_model, &SetupModel::runStarted, this, [this](ProvisioningRun *run) {
        // A running row shows its current step.
        connect(run, &ProvisioningRun::stepsChanged, this, &ScreenListPane::showRuns);
    });
    connect(m_model, &SetupModel::runFinished, this, [this] {
        // Another window or the command line may have appended too.
        readHistory();
        showRuns();
    });

    readHistory();
    showApkSource();
    showLocalApk();
    showServerURL();
    showAdbState();
    showScreens();
    applyColors();
}

QWidget *ScreenListPane::buildInstructions()
{
    auto *box = new QGroupBox(this);
    auto *lines = new QVBoxLayout(box);
    lines->setSpacing(6);
    lines->addWidget(label(QStringLiteral("On each screen, once:"), Style::headline, box));
    lines->addWidget(emphasisLabel(QStringLiteral("1. Settings → About → tap **Build number** 7 times."), box));
    lines->addWidget(emphasisLabel(
        QStringLiteral("2. Settings → Developer options → turn on **Wireless debugging**."), box));
    lines->addWidget(emphasisLabel(QStringLiteral("3. Tap **Pair device with pairing code** and leave it open."), box));
    lines->addWidget(emphasisLabel(QStringLiteral("4. Make sure no account is signed in on the screen."), box));
    QLabel *last = emphasisLabel(
        QStringLiteral("The screen appears below. Click **Set up** and type its 6-digit code."), box);
    makeSecondary(last);
    lines->addWidget(last);
    return box;
}

QWidget *ScreenListPane::buildAppSource()
{
    auto *box = new QGroupBox(QStringLiteral("App to install"), this);
    auto *stack = new QVBoxLayout(box);
    stack->setSpacing(8);

    // A two-segment control: adjacent exclusive toggle buttons.
    m_sourceGroup = new QButtonGroup(box);
    m_sourceGroup->setExclusive(true);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    const QList<ApkSource> sources = ApkSources::all();
    for (ApkSource source : sources) {
        const auto position = source == sources.first() ? SegmentButton::Position::first
                              : source == sources.last() ? SegmentButton::Position::last
                                                         : SegmentButton::Position::middle;
        auto *segment = new SegmentButton(ApkSources::text(source), position, box);
        segment->setAccessibleName(ApkSources::text(source));
        segment->setAccessibleDescription(QStringLiteral("App to install"));
        m_sourceGroup->addButton(segment, int(source));
        segments->addWidget(segment);
    }
    segments->addStretch();
    stack->addLayout(segments);
    connect(m_sourceGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_model->setApkSource(ApkSource(id)); });

    if (const std::optional<QString> &missing = m_model->missingLocalApk()) {
        m_missingApkNote = label(missingApkNote(*missing), Style::caption, box);
        m_missingApkNote->setWordWrap(true);
        m_missingApkNote->setToolTip(*missing);
        makeSecondary(m_missingApkNote);
        stack->addWidget(m_missingApkNote);
        // The note is about the start-up choice; any new choice makes it old news.
        auto dismiss = [this] {
            if (m_missingApkNote)
                m_missingApkNote->hide();
        };
        connect(m_model, &SetupModel::apkSourceChanged, m_missingApkNote, dismiss);
        connect(m_model, &SetupModel::localApkChanged, m_missingApkNote, dismiss);
    }

    m_serverRow = new QWidget(box);
    auto *serverLayout = new QHBoxLayout(m_serverRow);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    auto *serverLabel = label(QStringLiteral("Halvex:"), Style::body, m_serverRow);
    m_serverField = new QLineEdit(m_serverRow);
    m_serverField->setPlaceholderText(SetupModel::defaultServerURL());
    m_serverField->setAccessibleName(QStringLiteral("Halvex server address"));
    m_serverField->setClearButtonEnabled(false);
    serverLabel->setBuddy(m_serverField);
    serverLayout->addWidget(serverLabel);
    serverLayout->addWidget(m_serverField, 1);
    // textEdited, not textChanged: only the operator's edits are stored.
    connect(m_serverField, &QLineEdit::textEdited, m_model, &SetupModel::setServerURL);
    stack->addWidget(m_serverRow);

    m_fileRow = new QWidget(box);
    auto *fileLayout = new QHBoxLayout(m_fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_fileName = new ElidedLabel(m_fileRow);
    apply(m_fileName, Style::body);
    m_chooseButton = new QPushButton(QStringLiteral("Choose…"), m_fileRow);
    m_chooseButton->setAccessibleName(QStringLiteral("Choose APK file"));
    connect(m_chooseButton, &QPushButton::clicked, this, [this] { chooseApk(); });
    fileLayout->addWidget(m_fileName, 1);
    fileLayout->addWidget(m_chooseButton);
    stack->addWidget(m_fileRow);
    return box;
}

QWidget *ScreenListPane::buildScreensHeader()
{
    auto *header = new QWidget(this);
    auto *stack = new QVBoxLayout(header);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(label(QStringLiteral("Screens on this network"), Style::headline, header));
    row->addStretch();
    m_spinner = new Spinner(12, header);
    m_searching = label(QStringLiteral("Searching…"), Style::caption, header);
    makeSecondary(m_searching);
    m_adbMissingIcon = new IconWidget(Icon::warningTriangle, 12, header);
    m_adbMissing = label(QStringLiteral("adb not found"), Style::caption, header);
    row->addWidget(m_spinner);
    row->addWidget(m_searching);
    row->addWidget(m_adbMissingIcon);
    row->addWidget(m_adbMissing);
    stack->addLayout(row);

    m_adbWarning = label(QString(), Style::caption, header);
    m_adbWarning->setWordWrap(true);
    stack->addWidget(m_adbWarning);
    return header;
}

QWidget *ScreenListPane::buildScreenList()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea(area);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(QStringLiteral("Screens"));
    // The rows' buttons take focus; the area itself would only be an extra Tab stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *rows = new QWidget(scroll);
    rows->setBackgroundRole(QPalette::Base);
    rows->setAutoFillBackground(true);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 4, 0, 4);
    m_rowsLayout->setSpacing(0);
    m_noAdbPanel = buildNoAdbPanel(rows);
    m_rowsLayout->addWidget(m_noAdbPanel);
    m_rowsLayout->addStretch();
    scroll->setWidget(rows);
    // Room for a few rows even when the pane scrolls as a whole.
    scroll->setMinimumHeight(3 * (QFontMetrics(TextStyles::font(Style::body)).height() * 2 + 10));
    grid->addWidget(scroll, 0, 0);

    m_emptyHint = label(emptyHint, Style::body, area);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    m_emptyHint->setContentsMargins(12, 0, 12, 0);
    makeSecondary(m_emptyHint);
    m_emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(m_emptyHint, 0, 0, Qt::AlignCenter);
    return area;
}

QWidget *ScreenListPane::buildNoAdbPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *stack = new QVBoxLayout(panel);
    stack->setContentsMargins(12, 8, 12, 8);
    stack->setSpacing(6);
    stack->addWidget(label(noAdbTitle, Style::headline, panel));

    stack->addWidget(label(QStringLiteral("Looked in:"), Style::callout, panel));
    m_lookedIn = new QWidget(panel);
    auto *places = new QVBoxLayout(m_lookedIn);
    places->setContentsMargins(8, 0, 0, 0);
    places->setSpacing(2);
    stack->addWidget(m_lookedIn);

    auto *how = label(getAdbText, Style::callout, panel);
    how->setWordWrap(true);
    stack->addWidget(how);

    m_chooseAdbButton = new QPushButton(QStringLiteral("Choose adb…"), panel);
    m_chooseAdbButton->setAccessibleName(m_chooseAdbButton->text());
    m_chooseAdbButton->setToolTip(QStringLiteral("Pick the adb program inside Android platform-tools"));
    connect(m_chooseAdbButton, &QPushButton::clicked, this, &ScreenListPane::chooseAdb);
    stack->addWidget(m_chooseAdbButton, 0, Qt::AlignLeft);

    m_adbRefused = label(QString(), Style::callout, panel);
    m_adbRefused->setWordWrap(true);
    m_adbRefused->hide();
    stack->addWidget(m_adbRefused);
    return panel;
}

void ScreenListPane::chooseAdb()
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("Choose adb"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        const QString refusal = m_model->setAdbPath(path);
        m_adbRefused->setText(refusal);
        m_adbRefused->setVisible(!refusal.isEmpty());
    });
    dialog->open();
}

void ScreenListPane::applyColors()
{
    const QColor red = Colors::red(palette());
    m_adbMissingIcon->setColor(red);
    Colors::setForeground(m_adbMissing, red);
    Colors::setForeground(m_adbWarning, red);
    Colors::setForeground(m_adbRefused, red);
}

void ScreenListPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A switch between light and dark: the fixed warning red has a variant for each.
    if (event->type() == QEvent::PaletteChange && m_adbMissing)
        applyColors();
}

void ScreenListPane::chooseApk(std::function<void()> then)
{
    auto *dialog = new QFileDialog(window(), QStringLiteral("Choose the Tessary APK to install"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog matches name filters in any letter case; the upper-case pattern is
    // for native dialogs that do not.
    dialog->setNameFilter(QStringLiteral("APK files (*.apk *.APK)"));
    dialog->setWindowModality(Qt::WindowModal);
    // The model applies the extension rule; anything else leaves it unchanged.
    connect(dialog, &QFileDialog::fileSelected, this, [this, then = std::move(then)](const QString &path) {
        if (m_model->chooseLocalApk(path) && then)
            then();
    });
    dialog->open();
}

void ScreenListPane::showApkSource()
{
    const ApkSource source = m_model->apkSource();
    m_sourceGroup->button(int(source))->setChecked(true);
    m_serverRow->setVisible(source == ApkSource::published);
    m_fileRow->setVisible(source == ApkSource::localFile);
}

void ScreenListPane::showLocalApk()
{
    const std::optional<QString> &path = m_model->localApk();
    m_fileName->setFullText(path ? QFileInfo(*path).fileName() : QStringLiteral("No file chosen"));
}

void ScreenListPane::showServerURL()
{
    // Rewriting the same text would move the operator's cursor.
    if (m_serverField->text() != m_model->serverURL())
        m_serverField->setText(m_model->serverURL());
}

void ScreenListPane::showAdbState()
{
    const bool found = m_model->adbPath().has_value();
    m_spinner->setVisible(found);
    m_searching->setVisible(found);
    m_adbMissingIcon->setVisible(!found);
    m_adbMissing->setVisible(!found);
    m_adbWarning->setText(m_model->adbWarning());
    m_adbWarning->setVisible(!m_model->adbWarning().isEmpty());

    // Without adb the list area says why it stays empty and how to get one.
    m_noAdbPanel->setVisible(!found);
    if (!found) {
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
    } else {
        m_adbRefused->hide();
    }
    m_emptyHint->setVisible(found && m_model->screens().isEmpty());
    showRuns();
    updateTabOrder();
}

void ScreenListPane::showScreens()
{
    // Rows are kept by screen id, so a refreshed list keeps the focused button.
    QHash<QString, ScreenRow *> previous = std::move(m_rows);
    m_rows.clear();
    for (ScreenRow *row : std::as_const(m_rowOrder))
        m_rowsLayout->removeWidget(row);
    m_rowOrder.clear();

    const QList<Screen> &screens = m_model->screens();
    for (const Screen &screen : screens) {
        ScreenRow *row = previous.take(screen.id);
        if (!row) {
            row = new ScreenRow(m_rowsLayout->parentWidget());
            connect(row->setUpButton(), &QPushButton::clicked, this,
                    [this, row] { Q_EMIT setUpRequested(row->screen()); });
            row->setOnClick([this, row] {
                if (ProvisioningRun *run = m_model->latestRun(row->screen().id))
                    m_selection->selectRun(run);
            });
        }
        row->setScreen(screen);
        m_rowsLayout->insertWidget(int(m_rowOrder.size()), row);
        // Layouts show new children only from the event loop; the row is ready now.
        row->show();
        m_rowOrder << row;
        m_rows.insert(screen.id, row);
    }
    qDeleteAll(previous);

    m_emptyHint->setVisible(screens.isEmpty() && m_model->adbPath());
    showRuns();
    updateTabOrder();
}

void ScreenListPane::readHistory()
{
    m_history = History::read(SetupModel::historyFile());
}

std::optional<QDateTime> ScreenListPane::lastSuccess(const Screen &screen) const
{
    if (!screen.adbSerial)
        return std::nullopt;
    std::optional<QDateTime> newest = History::lastSuccess(m_history, *screen.adbSerial);
    // An mDNS-named serial, "adb-<ro.serialno>-<suffix>", carries the serial number inside.
    static const QRegularExpression mdnsName(QStringLiteral("^adb-([^-]+)-"));
    if (const QRegularExpressionMatch match = mdnsName.match(*screen.adbSerial); match.hasMatch()) {
        const std::optional<QDateTime> inside = History::lastSuccess(m_history, match.captured(1));
        if (inside && (!newest || *inside > *newest))
            newest = inside;
    }
    return newest;
}

void ScreenListPane::showRuns()
{
    QWidget *focused = window()->focusWidget();
    ScreenRow *losesFocus = nullptr;
    for (ScreenRow *row : std::as_const(m_rowOrder)) {
        const Screen &screen = row->screen();
        ProvisioningRun *run = m_model->latestRun(screen.id);
        const bool unfinished = run && !run->isFinished();
        bool succeeded = run && run->isFinished() && run->succeeded();
        if (!run) {
            if (const std::optional<QDateTime> when = lastSuccess(screen)) {
                succeeded = true;
                row->setStatus(QStringLiteral("Set up \u2713 ") + when->toLocalTime().toString(QStringLiteral("yyyy-MM-dd")),
                               ScreenRow::Tone::plain, false);
            } else {
                row->setStatus(ScreenStatus::line(screen), ScreenRow::Tone::plain, false);
            }
        } else if (run->state() == ProvisioningRun::State::queued) {
            row->setStatus(queuedText, ScreenRow::Tone::plain, false);
        } else if (run->state() == ProvisioningRun::State::running) {
            const std::optional<int> step = run->runningStep();
            row->setStatus(step ? run->steps().at(*step).title : startingText, ScreenRow::Tone::plain, true);
        } else if (run->succeeded()) {
            row->setStatus(QStringLiteral("Set up \u2713 ") + run->finishedAt().toLocalTime().toString(QStringLiteral("HH:mm")),
                           ScreenRow::Tone::plain, false);
        } else {
            row->setStatus(QStringLiteral("Failed: ") + run->resultMessage().value_or(QString()), ScreenRow::Tone::failure,
                           false);
        }
        const QString action = succeeded ? QStringLiteral("Set up again") : QStringLiteral("Set up");
        if (unfinished && focused == row->setUpButton())
            losesFocus = row;
        row->setButton(action, !unfinished, unfinished ? runningReason : action + QLatin1Char(' ') + screen.label);
        row->setSelected(run && run == m_selection->selectedRun());
    }
    if (losesFocus)
        passFocusOn(losesFocus);

    // Pairing over Wi-Fi needs an adb that is there and new enough.
    QString reason;
    if (!m_model->adbPath())
        reason = noAdbReason;
    else if (!m_model->adbWarning().isEmpty())
        reason = m_model->adbWarning();
    m_manualButton->setEnabled(reason.isEmpty());
    m_qrButton->setEnabled(reason.isEmpty());
    m_manualButton->setToolTip(reason.isEmpty() ? QStringLiteral("Type a screen's addresses by hand (Ctrl+M)") : reason);
    m_qrButton->setToolTip(reason.isEmpty() ? QStringLiteral("Show a code for a screen to scan (Ctrl+R)") : reason);
}

void ScreenListPane::passFocusOn(ScreenRow *from)
{
    // Its run just started: the next screen that can start is the likely next press, so
    // several screens start with Return, Return, Return. Otherwise the nearest one above.
    const qsizetype index = m_rowOrder.indexOf(from);
    QWidget *next = nullptr;
    for (qsizetype i = index + 1; i < m_rowOrder.size() && !next; ++i) {
        if (m_rowOrder[i]->setUpButton()->isEnabled())
            next = m_rowOrder[i]->setUpButton();
    }
    for (qsizetype i = index - 1; i >= 0 && !next; --i) {
        if (m_rowOrder[i]->setUpButton()->isEnabled())
            next = m_rowOrder[i]->setUpButton();
    }
    if (!next && m_manualButton->isEnabled())
        next = m_manualButton;
    if (next)
        next->setFocus(Qt::OtherFocusReason);
}

void ScreenListPane::updateTabOrder()
{
    // Rows come and go after the buttons below them exist; keep the chain in layout order.
    QList<QWidget *> chain;
    for (QAbstractButton *segment : m_sourceGroup->buttons())
        chain << segment;
    chain << m_serverField << m_chooseButton;
    for (ScreenRow *row : std::as_const(m_rowOrder))
        chain << row->setUpButton();
    chain << m_manualButton << m_qrButton;
    if (!m_model->adbPath())
        chain.insert(chain.indexOf(m_manualButton), m_chooseAdbButton);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QPushButton *ScreenListPane::setUpButton(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->setUpButton() : nullptr;
}

ElidedLabel *ScreenListPane::statusLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->statusLabel() : nullptr;
}
