#include "ui/screenlistpane.h"

#include "adb/adbrunner.h"
#include "models/screenlistmodel.h"
#include "setup/setupmodel.h"
#include "ui/elidedlabel.h"
#include "ui/icons.h"
#include "ui/linklabel.h"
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
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace TextStyles;

// One screen in the list, drawn from its model row: icon, name with what identifies the
// physical screen, status line and the "Set up" button. The row takes focus itself: Up and
// Down move between rows, Return starts its "Set up", Delete or Escape cancels its run,
// Ctrl+I identifies the screen. A click anywhere but on the button selects the row; its
// context menu has Identify and Set up.
class ScreenRow : public QWidget
{
public:
    explicit ScreenRow(QWidget *parent)
        : QWidget(parent)
        , m_icon(new IconWidget(Icon::tv, 1.15, this))
        , m_name(new ElidedLabel(this))
        , m_identity(new ElidedLabel(this))
        , m_spinner(new Spinner(0.65, this))
        , m_status(new ElidedLabel(this))
        , m_setUp(new QPushButton(ScreenListModel::setUpText(), this))
    {
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 3, 8, 3);
        layout->setSpacing(8);

        // A column as wide as the icon and a little more, so that names line up under each other.
        m_iconBox = new QWidget(this);
        fitIconBox();
        auto *iconLayout = new QHBoxLayout(m_iconBox);
        iconLayout->setContentsMargins(0, 0, 0, 0);
        iconLayout->addWidget(m_icon, 0, Qt::AlignCenter);
        layout->addWidget(m_iconBox);

        QFont nameFont = TextStyles::font(Style::body);
        nameFont.setWeight(QFont::Medium);
        m_name->setFont(nameFont);
        apply(m_identity, Style::caption);
        makeSecondary(m_identity);
        m_identity->setElideMode(Qt::ElideMiddle);
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(8);
        nameLine->addWidget(m_name, 3);
        nameLine->addWidget(m_identity, 2);
        apply(m_status, Style::caption);
        m_status->setElideMode(Qt::ElideRight);
        auto *statusLine = new QHBoxLayout;
        statusLine->setSpacing(4);
        statusLine->addWidget(m_spinner, 0, Qt::AlignVCenter);
        statusLine->addWidget(m_status, 1);
        m_spinner->hide();
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addLayout(nameLine);
        texts->addLayout(statusLine);
        // The texts give way to the button, however long the screen's name.
        layout->addLayout(texts, 1);

        layout->addWidget(m_setUp, 0, Qt::AlignVCenter);
        applyTone();
    }

    // Everything the row shows comes from its model row.
    void showRow(const QModelIndex &index)
    {
        m_screenId = index.data(ScreenListModel::ScreenIdRole).toString();
        const QString label = index.data(ScreenListModel::LabelRole).toString();
        const bool usb = index.data(ScreenListModel::IsUSBRole).toBool();
        m_icon->setIcon(usb ? Icon::cableConnector : Icon::tv);
        m_icon->setAccessibleName(usb ? QCoreApplication::translate("ScreenListPane", "USB")
                                      : QCoreApplication::translate("ScreenListPane", "Network screen"));
        // Long names shorten in the middle; the whole name is in the tooltip.
        if (m_name->fullText() != label)
            m_name->setFullText(label);
        const QString identity = index.data(ScreenListModel::IdentityRole).toString();
        if (m_identity->fullText() != identity)
            m_identity->setFullText(identity);
        m_identity->setVisible(!identity.isEmpty());
        m_canIdentify = index.data(ScreenListModel::CanIdentifyRole).toBool();
        QString tip = index.data(ScreenListModel::ToolTipRole).toString();
        if (m_canIdentify)
            tip += QLatin1Char('\n') + QCoreApplication::translate("ScreenListPane", "Ctrl+I or right-click: Identify");
        setToolTip(tip);

        const QString status = index.data(ScreenListModel::StatusRole).toString();
        if (m_status->fullText() != status)
            m_status->setFullText(status);
        m_tone = index.data(ScreenListModel::ToneRole).value<ScreenListModel::Tone>();
        m_spinner->setVisible(m_tone == ScreenListModel::Tone::running);
        applyTone();

        const QString action = index.data(ScreenListModel::ActionRole).toString();
        m_setUp->setVisible(!action.isEmpty());
        m_setUp->setText(action);
        // Every row's button reads the same; the name tells them apart for screen readers.
        m_setUp->setAccessibleName(action + QLatin1Char(' ') + label);
        const bool enabled = index.data(ScreenListModel::EnabledRole).toBool();
        m_setUp->setEnabled(enabled);
        m_setUp->setToolTip(enabled ? action + QLatin1Char(' ') + label
                                    : index.data(ScreenListModel::WhyNotRole).toString());
        setAccessibleName(label);
        setAccessibleDescription(status);
    }

    void setSelected(bool selected)
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        update();
    }

    const QString &screenId() const { return m_screenId; }
    bool canIdentify() const { return m_canIdentify; }
    QPushButton *setUpButton() const { return m_setUp; }
    ElidedLabel *statusLabel() const { return m_status; }
    ElidedLabel *identityLabel() const { return m_identity; }
    ElidedLabel *nameLabel() const { return m_name; }

    std::function<void()> onClick;
    std::function<void(int step)> onMove;
    std::function<void()> onCancel;
    std::function<void()> onIdentify;
    std::function<void(const QPoint &globalPos)> onMenu;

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
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
            setFocus(Qt::MouseFocusReason);
            onClick();
        }
        QWidget::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (onMove)
                onMove(event->key() == Qt::Key_Up ? -1 : 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_setUp->isVisible() && m_setUp->isEnabled())
                m_setUp->click();
            return;
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            if (onCancel)
                onCancel();
            return;
        case Qt::Key_I:
            if (event->modifiers() == Qt::ControlModifier) {
                if (onIdentify)
                    onIdentify();
                return;
            }
            QWidget::keyPressEvent(event);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (onMenu)
            onMenu(event->globalPos());
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
        if (event->reason() != Qt::MouseFocusReason && onClick)
            onClick();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The accent stands out from the list and from the tint at 3:1 at least, so the
        // selected row and the focus are seen in dark palettes as in light ones.
        const QColor accent = Colors::accent(palette());
        if (m_selected) {
            painter.fillRect(rect(), Colors::selectionFill(palette()));
            // The tint alone is too faint to tell: a bar at the row's start says it is selected.
            painter.fillRect(QRect(0, 0, std::max(4, fontMetrics().height() / 5), height()), accent);
        }
        if (hasFocus()) {
            QPen pen(accent);
            pen.setWidth(2);
            painter.setPen(pen);
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }

    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // The failure red has a light and a dark variant.
        if (event->type() == QEvent::PaletteChange && m_status)
            applyTone();
        if (event->type() == QEvent::FontChange && m_iconBox)
            fitIconBox();
    }

private:
    void fitIconBox() { m_iconBox->setFixedWidth(m_icon->sizeHint().width() + 4); }

    void applyTone()
    {
        if (m_tone == ScreenListModel::Tone::failed)
            Colors::setForeground(m_status, Colors::red(palette()));
        else if (m_tone == ScreenListModel::Tone::cancelled)
            Colors::setForeground(m_status, Colors::cancelled(palette()));
        else
            makeSecondary(m_status);
    }

    QString m_screenId;
    IconWidget *m_icon;
    QWidget *m_iconBox = nullptr;
    ElidedLabel *m_name;
    ElidedLabel *m_identity;
    Spinner *m_spinner;
    ElidedLabel *m_status;
    QPushButton *m_setUp;
    ScreenListModel::Tone m_tone = ScreenListModel::Tone::neutral;
    bool m_selected = false;
    bool m_canIdentify = false;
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

QString ScreenListPane::emptyHint()
{
    return tr("No screens found yet.\nOpen \"Pair device with pairing code\" on the screen.");
}

QString ScreenListPane::noAdbTitle() { return tr("adb was not found"); }

QString ScreenListPane::getAdbText()
{
    return tr("Install Android platform-tools 31 or newer (%1), set ANDROID_HOME to the folder that holds "
              "platform-tools, and start Tessary Setup again. Or choose the adb program yourself.");
}

QString ScreenListPane::noAdbReason()
{
    return tr("adb was not found. Install Android platform-tools 31 or newer, or use Choose adb….");
}

QString ScreenListPane::missingApkNote(const QString &path)
{
    return tr("The APK file chosen last time (%1) is no longer there, so the latest published app will be installed.")
        .arg(QFileInfo(path).fileName());
}

ScreenListPane::ScreenListPane(SetupModel *model, RunSelection *selection, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_selection(selection)
    , m_list(new ScreenListModel(model, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);

    layout->addWidget(label(tr("Tessary Setup"), Style::title, this, true));
    layout->addWidget(buildInstructions());
    layout->addWidget(buildAppSource());
    layout->addWidget(buildScreensHeader());
    layout->addWidget(buildScreenList(), 1);

    m_manualButton = new QPushButton(tr("Enter IP address manually…"), this);
    m_manualButton->setAccessibleName(m_manualButton->text());
    m_qrButton = new QPushButton(tr("Pair with QR code…"), this);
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
    // The rows are the list model's: added, removed or changed there, drawn here.
    connect(m_list, &QAbstractItemModel::rowsInserted, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::modelReset, this, &ScreenListPane::showScreens);
    connect(m_list, &QAbstractItemModel::dataChanged, this, &ScreenListPane::showRuns);
    connect(m_list, &ScreenListModel::summaryChanged, this, &ScreenListPane::showSummary);
    connect(m_list, &ScreenListModel::summaryChanged, this, &ScreenListPane::showInstructions);
    connect(m_selection, &RunSelection::selectedRunChanged, this, &ScreenListPane::showRuns);
    // The spinner turns while the list changes; once it has stood still for a while the
    // search goes on, but nothing moves in the corner of the operator's eye.
    m_quiet = new QTimer(this);
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(std::chrono::seconds(30));
    connect(m_quiet, &QTimer::timeout, this, [this] { m_spinner->setPaused(true); });
    connect(m_model, &SetupModel::screensChanged, this, [this] {
        m_spinner->setPaused(false);
        m_quiet->start();
    });
    m_quiet->start();

    showInstructions();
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
    // The title folds the steps away and brings them back; an operator who has set a screen
    // up knows them.
    m_instructionsToggle = new QToolButton(box);
    m_instructionsToggle->setText(tr("On each screen, once:"));
    m_instructionsToggle->setAccessibleName(tr("Instructions"));
    m_instructionsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Not checkable: a checked tool button is drawn pressed in, which reads as a stuck button.
    m_instructionsToggle->setAutoRaise(true);
    m_instructionsToggle->setFocusPolicy(Qt::StrongFocus);
    apply(m_instructionsToggle, Style::headline);
    connect(m_instructionsToggle, &QToolButton::clicked, this, [this] {
        m_model->setInstructionsFolded(m_instructionsBody->isVisibleTo(this));
        showInstructions();
    });
    lines->addWidget(m_instructionsToggle, 0, Qt::AlignLeft);

    m_instructionsBody = new QWidget(box);
    auto *steps = new QVBoxLayout(m_instructionsBody);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(6);
    steps->addWidget(emphasisLabel(tr("1. Settings → About → tap **Build number** 7 times."), box));
    steps->addWidget(emphasisLabel(
        tr("2. Settings → Developer options → turn on **Wireless debugging**."), box));
    steps->addWidget(emphasisLabel(tr("3. Tap **Pair device with pairing code** and leave it open."), box));
    steps->addWidget(emphasisLabel(tr("4. Make sure no account is signed in on the screen."), box));
    QLabel *last = emphasisLabel(
        tr("The screen appears below. Click **Set up** and type its 6-digit code."), box);
    makeSecondary(last);
    steps->addWidget(last);
    lines->addWidget(m_instructionsBody);
    return box;
}

int ScreenListPane::heightForEveryRow() const
{
    // The pane at its preferred size, but with the list's rows whole and the steps open.
    const int listWhole = m_listScroll->widget()->sizeHint().height() + 2 * m_listScroll->frameWidth();
    int height = layout()->sizeHint().height() - m_listScroll->sizeHint().height() + listWhole;
    if (!m_instructionsBody->isVisibleTo(this))
        height += m_instructionsBody->sizeHint().height() + m_instructionsBody->parentWidget()->layout()->spacing();
    return height;
}

bool ScreenListPane::event(QEvent *event)
{
    // Laid out anew (rows came or went, the font changed): whether the steps fit may have too.
    if (event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, &ScreenListPane::showInstructions);
    return QWidget::event(event);
}

bool ScreenListPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        showInstructions();
    return QWidget::eventFilter(watched, event);
}

void ScreenListPane::showEvent(QShowEvent *event)
{
    // The pane sits in a scroll area's viewport, whose height is the room there is.
    if (parentWidget() && parentWidget() != m_watchedViewport) {
        if (m_watchedViewport)
            m_watchedViewport->removeEventFilter(this);
        m_watchedViewport = parentWidget();
        m_watchedViewport->installEventFilter(this);
    }
    QWidget::showEvent(event);
    showInstructions();
}

void ScreenListPane::showInstructions()
{
    // The operator's own choice wins; without one the box folds once a screen is set up, and
    // while the window is too short to show every screen's row with it open (a small or
    // enlarged desktop), so that a stack of screens is in view without scrolling.
    const int room = parentWidget() ? parentWidget()->height() : height();
    const bool shortOfRoom = m_list->rowCount() > 0 && isVisible() && room < heightForEveryRow();
    const bool folded = m_model->instructionsFolded().value_or(m_list->anyScreenSetUp() || shortOfRoom);
    if (folded == !m_instructionsBody->isVisibleTo(this) && m_instructionsToggle->arrowType() != Qt::NoArrow)
        return;
    m_instructionsToggle->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
    m_instructionsToggle->setToolTip(folded ? tr("Show how to prepare a screen") : tr("Hide how to prepare a screen"));
    // What a press does, for screen readers too.
    m_instructionsToggle->setAccessibleDescription(m_instructionsToggle->toolTip());
    m_instructionsBody->setVisible(!folded);
}

QWidget *ScreenListPane::buildAppSource()
{
    auto *box = new QGroupBox(tr("App to install"), this);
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
        auto *segment = new SegmentButton(ApkSources::label(source), position, box);
        segment->setAccessibleName(ApkSources::label(source));
        segment->setAccessibleDescription(tr("App to install"));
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
    auto *serverLabel = label(tr("Halvex:"), Style::body, m_serverRow);
    m_serverField = new QLineEdit(m_serverRow);
    m_serverField->setPlaceholderText(SetupModel::defaultServerURL());
    m_serverField->setAccessibleName(tr("Halvex server address"));
    m_serverField->setClearButtonEnabled(false);
    serverLabel->setBuddy(m_serverField);
    serverLayout->addWidget(serverLabel);
    serverLayout->addWidget(m_serverField, 1);
    // textEdited, not textChanged: only the operator's edits are stored. The built-in address
    // shows greyed, as an example, not as text to delete first; an emptied field returns to it.
    connect(m_serverField, &QLineEdit::textEdited, m_model, [this](const QString &text) {
        m_model->setServerURL(text.trimmed().isEmpty() ? SetupModel::defaultServerURL() : text);
    });
    stack->addWidget(m_serverRow);

    m_fileRow = new QWidget(box);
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
    row->addWidget(label(tr("Screens on this network"), Style::headline, header));
    row->addStretch();
    m_spinner = new Spinner(0.75, header);
    m_searching = label(tr("Searching…"), Style::caption, header);
    makeSecondary(m_searching);
    m_adbMissingIcon = new IconWidget(Icon::warningTriangle, 0.75, header);
    m_adbMissing = label(tr("adb not found"), Style::caption, header);
    row->addWidget(m_spinner);
    row->addWidget(m_searching);
    row->addWidget(m_adbMissingIcon);
    row->addWidget(m_adbMissing);
    stack->addLayout(row);

    m_adbWarning = label(QString(), Style::caption, header);
    m_adbWarning->setWordWrap(true);
    stack->addWidget(m_adbWarning);
    // An adb too old for Wi-Fi: another one is chosen in the preferences, where it is checked.
    m_oldAdbChoose = new QPushButton(tr("Choose adb…"), header);
    m_oldAdbChoose->setAccessibleName(tr("Choose another adb"));
    connect(m_oldAdbChoose, &QPushButton::clicked, this, &ScreenListPane::preferencesRequested);
    stack->addWidget(m_oldAdbChoose, 0, Qt::AlignLeft);

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(6);
    m_summary = label(QString(), Style::callout, header);
    m_summary->setAccessibleName(tr("Summary"));
    summaryRow->addWidget(m_summary, 1);
    m_setUpAll = new QPushButton(tr("Set up all"), header);
    m_setUpAll->setAccessibleName(m_setUpAll->text());
    m_setUpAll->setToolTip(tr("Set up every attached screen that has not been set up in this session"));
    connect(m_setUpAll, &QPushButton::clicked, this, &ScreenListPane::setUpAll);
    summaryRow->addWidget(m_setUpAll);
    stack->addLayout(summaryRow);
    m_setUpAllNote = label(QString(), Style::caption, header);
    m_setUpAllNote->setWordWrap(true);
    makeSecondary(m_setUpAllNote);
    stack->addWidget(m_setUpAllNote);
    return header;
}

QWidget *ScreenListPane::buildScreenList()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *scroll = new QScrollArea(area);
    m_listScroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAccessibleName(tr("Screens"));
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

    m_emptyHint = label(emptyHint(), Style::body, area);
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
    stack->addWidget(label(noAdbTitle(), Style::headline, panel));

    stack->addWidget(label(tr("Looked in:"), Style::callout, panel));
    m_lookedIn = new QWidget(panel);
    auto *places = new QVBoxLayout(m_lookedIn);
    places->setContentsMargins(8, 0, 0, 0);
    places->setSpacing(2);
    stack->addWidget(m_lookedIn);

    // The page's address opens in the browser, by mouse or from the keyboard (Tab, Return).
    m_getAdb = new LinkLabel(panel);
    apply(m_getAdb, Style::callout);
    const QUrl page(platformToolsPage);
    m_getAdb->setText(withLink(getAdbText(), platformToolsPage, page.host() + page.path()));
    stack->addWidget(m_getAdb);

    m_chooseAdbButton = new QPushButton(tr("Choose adb…"), panel);
    m_chooseAdbButton->setAccessibleName(m_chooseAdbButton->text());
    m_chooseAdbButton->setToolTip(tr("Pick the adb program inside Android platform-tools"));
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
    auto *dialog = new QFileDialog(window(), tr("Choose adb"));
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
    m_fileName->setFullText(path ? QFileInfo(*path).fileName() : tr("No file chosen"));
}

void ScreenListPane::showServerURL()
{
    const QString shown = m_model->serverURL() == SetupModel::defaultServerURL() ? QString() : m_model->serverURL();
    // Rewriting the same text would move the operator's cursor.
    if (m_serverField->text() != shown && !(shown.isEmpty() && m_serverField->text().trimmed().isEmpty()))
        m_serverField->setText(shown);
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
    m_oldAdbChoose->setVisible(found && !m_model->adbWarning().isEmpty());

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
    m_emptyHint->setVisible(found && m_list->rowCount() == 0);
    showRuns();
    updateTabOrder();
}

void ScreenListPane::showScreens()
{
    // Rows are kept by screen id, so a refreshed list keeps the focused row and button.
    QHash<QString, ScreenRow *> previous = std::move(m_rows);
    m_rows.clear();
    for (ScreenRow *row : std::as_const(m_rowOrder))
        m_rowsLayout->removeWidget(row);
    m_rowOrder.clear();

    for (int i = 0; i < m_list->rowCount(); ++i) {
        const QString id = m_list->index(i).data(ScreenListModel::ScreenIdRole).toString();
        ScreenRow *row = previous.take(id);
        if (!row) {
            row = new ScreenRow(m_rowsLayout->parentWidget());
            connect(row->setUpButton(), &QPushButton::clicked, this, [this, row] {
                if (const std::optional<Screen> screen = m_model->screen(row->screenId()))
                    Q_EMIT setUpRequested(*screen);
            });
            row->onClick = [this, row] { selectRow(row); };
            row->onMove = [this, row](int step) {
                const qsizetype index = m_rowOrder.indexOf(row) + step;
                if (index >= 0 && index < m_rowOrder.size())
                    m_rowOrder[index]->setFocus(Qt::TabFocusReason);
            };
            row->onCancel = [this, row] { askToCancel(row->screenId()); };
            row->onIdentify = [this, row] { identify(row); };
            row->onMenu = [this, row](const QPoint &at) { showRowMenu(row, at); };
        }
        m_rowsLayout->insertWidget(int(m_rowOrder.size()), row);
        // Layouts show new children only from the event loop; the row is ready now.
        row->show();
        m_rowOrder << row;
        m_rows.insert(id, row);
    }
    qDeleteAll(previous);

    m_emptyHint->setVisible(m_list->rowCount() == 0 && m_model->adbPath());
    showRuns();
    updateTabOrder();
}

void ScreenListPane::setQuietAfter(std::chrono::milliseconds quiet)
{
    m_quiet->setInterval(quiet);
    m_quiet->start();
}

void ScreenListPane::selectRow(ScreenRow *row)
{
    // The right pane follows the row: its newest run, or nothing for a screen without one.
    m_selection->selectScreen(row->screenId());
    showRuns();
}

QString ScreenListPane::identifyText() { return tr("Identify"); }

QString ScreenListPane::whyNotIdentify(const QString &screenId) const
{
    if (!m_model->adbPath())
        return noAdbReason();
    const int index = m_list->rowOf(screenId);
    if (index < 0 || !m_list->index(index).data(ScreenListModel::CanIdentifyRole).toBool())
        return tr("Set this screen up first: adb reaches it once it is paired and connected.");
    if (m_model->isIdentifying(screenId))
        return tr("This screen is being asked to show itself.");
    return {};
}

void ScreenListPane::identify(ScreenRow *row)
{
    const std::optional<Screen> screen = m_model->screen(row->screenId());
    if (!screen || !whyNotIdentify(row->screenId()).isEmpty())
        return;
    // The right pane shows the screen, where its commands and their answers appear.
    if (m_model->identify(*screen, ScreenListModel::labelOf(*screen)))
        selectRow(row);
}

void ScreenListPane::showRowMenu(ScreenRow *row, const QPoint &at)
{
    auto *menu = new QMenu(row);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *identifyAction = menu->addAction(identifyText(), this, [this, row] { identify(row); });
    identifyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    const QString whyNot = whyNotIdentify(row->screenId());
    identifyAction->setEnabled(whyNot.isEmpty());
    identifyAction->setToolTip(whyNot.isEmpty() ? tr("The screen shows a notification, or lights up") : whyNot);
    menu->setToolTipsVisible(true);
    QPushButton *setUp = row->setUpButton();
    if (setUp->isVisible()) {
        QAction *setUpAction = menu->addAction(setUp->text(), setUp, &QPushButton::click);
        setUpAction->setEnabled(setUp->isEnabled());
    }
    menu->popup(at);
}

void ScreenListPane::askToCancel(const QString &screenId)
{
    ProvisioningRun *run = m_model->latestRun(screenId);
    if (!run || run->isFinished())
        return;
    QPointer<ProvisioningRun> guarded(run);
    auto *question = new QMessageBox(QMessageBox::Question, tr("Cancel set-up?"),
                                     tr("Cancel setting up %1?").arg(ScreenListModel::labelOf(run->screen())), QMessageBox::NoButton,
                                     window());
    question->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *cancelRun = question->addButton(tr("Cancel Set-up"), QMessageBox::DestructiveRole);
    question->addButton(tr("Keep Running"), QMessageBox::RejectRole);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QMessageBox::buttonClicked, this, [guarded, cancelRun](QAbstractButton *button) {
        if (button == cancelRun && guarded)
            guarded->cancel();
    });
    // A run that ends while the question is up needs no answer.
    connect(run, &ProvisioningRun::finished, question, &QMessageBox::reject);
    question->open();
}

void ScreenListPane::showRuns()
{
    QWidget *focused = window()->focusWidget();
    ScreenRow *losesFocus = nullptr;
    ProvisioningRun *selected = m_selection->selectedRun();
    for (qsizetype i = 0; i < m_rowOrder.size(); ++i) {
        ScreenRow *row = m_rowOrder[i];
        const QModelIndex index = m_list->index(int(i));
        row->showRow(index);
        const bool enabled = index.data(ScreenListModel::EnabledRole).toBool();
        if (!enabled && focused == row->setUpButton())
            losesFocus = row;
        ProvisioningRun *run = m_model->latestRun(row->screenId());
        row->setSelected(row->screenId() == m_selection->selectedScreenId());
    }
    if (losesFocus)
        passFocusOn(losesFocus);

    // Pairing over Wi-Fi needs an adb that is there and new enough; a QR code also needs the
    // screen to be found on the network, typed addresses do not.
    QString manualReason;
    if (!m_model->adbPath())
        manualReason = noAdbReason();
    else if (!m_model->adbCanPair())
        manualReason = m_model->adbWarning();
    const QString qrReason = manualReason.isEmpty() && m_model->adbPath() ? m_model->adbWarning() : manualReason;
    m_manualButton->setEnabled(manualReason.isEmpty());
    m_qrButton->setEnabled(qrReason.isEmpty());
    m_manualButton->setToolTip(manualReason.isEmpty() ? tr("Type a screen's addresses by hand (Ctrl+M)") : manualReason);
    m_qrButton->setToolTip(qrReason.isEmpty() ? tr("Show a code for a screen to scan (Ctrl+R)") : qrReason);
    showSummary();
}

void ScreenListPane::showSummary()
{
    m_summary->setText(m_list->summary());
    m_summary->setVisible(m_list->rowCount() > 0);
    const int count = int(m_list->screensToSetUpAll().size());
    m_setUpAll->setEnabled(count > 0 && m_model->adbPath());
    const int waiting = m_list->screensWaitingToPair();
    m_setUpAllNote->setText(waiting
                                ? tr("Left out: %n screen(s) waiting to pair. Set each up with its code.", nullptr,
                                     waiting)
                                      .replace(QLatin1String("(s)"), waiting == 1 ? QString() : QStringLiteral("s"))
                                : QString());
    m_setUpAllNote->setVisible(waiting > 0);
}

void ScreenListPane::setUpAll()
{
    const QList<Screen> screens = m_list->screensToSetUpAll();
    if (!screens.isEmpty())
        Q_EMIT setUpAllRequested(screens);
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
    QList<QWidget *> chain{m_instructionsToggle};
    for (QAbstractButton *segment : m_sourceGroup->buttons())
        chain << segment;
    chain << m_serverField << m_chooseButton;
    chain << m_setUpAll;
    for (ScreenRow *row : std::as_const(m_rowOrder))
        chain << row << row->setUpButton();
    chain << m_manualButton << m_qrButton;
    if (!m_model->adbPath()) {
        chain.insert(chain.indexOf(m_manualButton), m_getAdb);
        chain.insert(chain.indexOf(m_manualButton), m_chooseAdbButton);
    }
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

QWidget *ScreenListPane::row(const QString &screenId) const
{
    return m_rows.value(screenId);
}

ElidedLabel *ScreenListPane::nameLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->nameLabel() : nullptr;
}

ElidedLabel *ScreenListPane::identityLine(const QString &screenId) const
{
    ScreenRow *row = m_rows.value(screenId);
    return row ? row->identityLabel() : nullptr;
}

QStringList ScreenListPane::rowOrder() const
{
    QStringList ids;
    for (ScreenRow *row : m_rowOrder)
        ids << row->screenId();
    return ids;
}
