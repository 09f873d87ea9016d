#include "models/screenlistmodel.h"

#include "base/pluraltext.h"
#include "discovery/screennames.h"
#include "discovery/screenstatus.h"
#include "history/history.h"
#include "run/provisioningrun.h"
#include "setup/setupmodel.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

#include <utility>

QString ScreenListModel::labelOf(const Screen &screen)
{
    return ScreenNames::label(screen);
}

QString ScreenListModel::setUpText() { return tr("Set up"); }
QString ScreenListModel::setUpAgainText() { return tr("Set up again"); }
QString ScreenListModel::queuedText() { return tr("Queued"); }
QString ScreenListModel::startingText() { return tr("Starting…"); }
QString ScreenListModel::cancelledText() { return tr("Cancelled"); }
QString ScreenListModel::runningReason()
{
    return tr("This screen is being set up. Click its row to follow it, or cancel it there.");
}

QString ScreenListModel::noAdbReason()
{
    return tr("adb was not found. Install Android platform-tools 31 or newer, or use Choose adb….");
}

ScreenListModel::ScreenListModel(SetupModel *model, QObject *parent)
    : ScreenListModel(model, History::read(SetupModel::historyFile()), parent)
{
}

ScreenListModel::ScreenListModel(SetupModel *model, QList<History::Record> history, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_history(std::move(history))
{
    connect(m_model->discovery(), &Discovery::screensChanged, this, &ScreenListModel::takeScreens);
    connect(m_model->runQueue(), &RunQueue::runsChanged, this, &ScreenListModel::refreshRows);
    connect(m_model->runQueue(), &RunQueue::runAdded, this, &ScreenListModel::watch);
    connect(m_model, &SetupModel::runFinished, this, [this](ProvisioningRun *run) {
        // The run's own line, as the history file has it now; the file is not read again.
        m_history << run->record();
        refreshRows();
    });
    for (ProvisioningRun *run : m_model->runQueue()->runs())
        watch(run);
    takeScreens();
}

void ScreenListModel::watch(ProvisioningRun *run)
{
    // A running row shows its current step, and the facts the run learns.
    connect(run, &ProvisioningRun::stepsChanged, this, &ScreenListModel::refreshRows, Qt::UniqueConnection);
    connect(run, &ProvisioningRun::headingChanged, this, &ScreenListModel::refreshRows, Qt::UniqueConnection);
}

int ScreenListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScreenListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return labelOf(row.screen);
    case ToolTipRole:
        return row.toolTip;
    case ScreenIdRole:
        return row.screen.id;
    case IdentityRole:
        return row.identity;
    case StatusRole:
        return row.status;
    case ToneRole:
        return QVariant::fromValue(row.tone);
    case ActionRole:
        return row.action;
    case EnabledRole:
        return row.enabled;
    case WhyNotRole:
        return row.whyNot;
    case IsUSBRole:
        return row.screen.isUSB;
    case CanIdentifyRole:
        return row.screen.adbSerial.has_value();
    case LabelSharedRole: {
        const QString label = labelOf(row.screen);
        return std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const Row &other) {
            return other.screen.id != row.screen.id && labelOf(other.screen) == label;
        });
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ScreenListModel::roleNames() const
{
    return {
        {LabelRole, "label"},     {ToolTipRole, "toolTip"}, {ScreenIdRole, "screenId"},
        {IdentityRole, "identity"}, {StatusRole, "status"}, {ToneRole, "tone"},
        {ActionRole, "action"},   {EnabledRole, "enabled"}, {WhyNotRole, "whyNot"},
        {IsUSBRole, "isUSB"},     {CanIdentifyRole, "canIdentify"}, {LabelSharedRole, "labelShared"},
    };
}

int ScreenListModel::rowOf(const QString &screenId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].screen.id == screenId)
            return int(i);
    }
    return -1;
}

void ScreenListModel::takeScreens()
{
    const QList<Screen> &screens = m_model->discovery()->screens();
    QSet<QString> found;
    for (const Screen &screen : screens)
        found.insert(screen.id);

    // Gone screens leave; from the end, so that the rows before keep their numbers.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (!found.contains(m_rows[i].screen.id)) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }

    for (const Screen &screen : screens) {
        const int existing = rowOf(screen.id);
        if (existing >= 0) {
            if (!(m_rows[existing].screen == screen)) {
                m_rows[existing] = rowFor(screen);
                Q_EMIT dataChanged(index(existing), index(existing));
            }
            continue;
        }
        // USB screens first, the network ones after them; a new one ends its kind's block.
        qsizetype position = m_rows.size();
        if (screen.isUSB) {
            position = 0;
            while (position < m_rows.size() && m_rows[position].screen.isUSB)
                ++position;
        }
        beginInsertRows({}, int(position), int(position));
        m_rows.insert(position, rowFor(screen));
        endInsertRows();
    }
    // A row that came, went or was renamed may have made others' labels shared or unique.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {LabelSharedRole});
    Q_EMIT summaryChanged();
}

void ScreenListModel::refreshRows()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row row = rowFor(m_rows[i].screen);
        if (row == m_rows[i])
            continue;
        m_rows[i] = std::move(row);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    Q_EMIT summaryChanged();
}

std::optional<History::Record>
ScreenListModel::newestRecord(const Screen &screen, const std::function<bool(const History::Record &)> &wanted) const
{
    QStringList serials;
    if (screen.adbSerial)
        serials << *screen.adbSerial;
    if (screen.serialNumber)
        serials << *screen.serialNumber;
    if (serials.isEmpty())
        return std::nullopt;
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
        if (!it->isRun() || !wanted(*it))
            continue;
        if (serials.contains(it->serialNumber.value_or(QString()))
            || serials.contains(it->adbSerial.value_or(QString())))
            return *it;
    }
    return std::nullopt;
}

ScreenListModel::Row ScreenListModel::rowFor(const Screen &screen) const
{
    Row row;
    row.screen = screen;
    ProvisioningRun *run = m_model->runQueue()->latestRun(screen.id);

    // What tells the physical screen apart.
    std::optional<QString> serialNumber = screen.serialNumber;
    if (run && run->facts().serialNumber)
        serialNumber = run->facts().serialNumber;
    QStringList identity;
    if (serialNumber)
        identity << *serialNumber;
    if (screen.usbPort)
        identity << QStringLiteral("usb:") + *screen.usbPort;
    row.identity = identity.join(QStringLiteral(" · "));

    std::optional<QString> model = run ? run->facts().model : std::nullopt;
    std::optional<QString> android = run ? run->facts().android : std::nullopt;
    Screen known = screen;
    known.serialNumber = serialNumber;
    // Else what an earlier run learned about the same screen.
    for (auto &[fact, field] :
         {std::pair(&model, &History::Record::model), std::pair(&android, &History::Record::android)}) {
        if (*fact)
            continue;
        const auto hasIt = [field](const History::Record &record) {
            return !(record.*field).value_or(QString()).isEmpty();
        };
        if (const std::optional<History::Record> record = newestRecord(known, hasIt))
            *fact = (*record).*field;
    }
    QStringList tip{labelOf(screen)};
    if (model)
        tip << tr("Model: %1").arg(*model);
    if (android)
        tip << tr("Android %1").arg(*android);
    if (serialNumber)
        tip << tr("Serial number: %1").arg(*serialNumber);
    if (screen.usbPort)
        tip << tr("USB port: usb:%1").arg(*screen.usbPort);
    if (screen.adbSerial && screen.adbSerial != serialNumber)
        tip << tr("adb serial: %1").arg(*screen.adbSerial);
    row.toolTip = tip.join(QLatin1Char('\n'));

    bool succeeded = false;
    if (!run) {
        const auto successful = [](const History::Record &record) { return record.outcome.succeeded(); };
        if (const std::optional<History::Record> record = newestRecord(known, successful)) {
            succeeded = true;
            row.status = tr("Set up ✓ %1").arg(record->finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
            row.tone = Tone::success;
        } else {
            row.status = ScreenStatus::line(screen);
        }
    } else if (run->state() == ProvisioningRun::State::queued) {
        row.status = queuedText();
    } else if (run->state() == ProvisioningRun::State::running) {
        const std::optional<int> step = run->runningStep();
        row.status = step ? run->steps().at(*step).title : startingText();
        row.tone = Tone::running;
    } else if (run->succeeded()) {
        succeeded = true;
        row.status = tr("Set up ✓ %1").arg(run->finishedAt().toLocalTime().toString(QStringLiteral("HH:mm")));
        row.tone = Tone::success;
    } else if (run->wasCancelled() || run->failureReason() == Reason::cancelled) {
        row.status = cancelledText();
        row.tone = Tone::cancelled;
    } else {
        row.status = tr("Failed: %1").arg(run->resultMessage().value_or(QString()));
        row.tone = Tone::failed;
    }

    const bool unfinished = run && !run->isFinished();
    row.action = succeeded ? setUpAgainText() : setUpText();
    row.enabled = !unfinished;
    row.whyNot = unfinished ? runningReason() : QString();
    return row;
}

ScreenListModel::Counts ScreenListModel::counts() const
{
    Counts counts;
    counts.screens = int(m_rows.size());
    for (const Row &row : m_rows) {
        ProvisioningRun *run = m_model->runQueue()->latestRun(row.screen.id);
        if (run && run->state() == ProvisioningRun::State::queued)
            ++counts.queued;
        else if (run && !run->isFinished())
            ++counts.running;
        else if (row.tone == Tone::success)
            ++counts.setUp;
        else if (row.tone == Tone::failed)
            ++counts.failed;
        else if (row.tone == Tone::cancelled)
            ++counts.cancelled;
    }
    return counts;
}

QString ScreenListModel::summary() const
{
    const Counts c = counts();
    QStringList parts{PluralText::english(tr("%n screen(s)", nullptr, c.screens), c.screens)};
    if (c.setUp)
        parts << tr("%n set up", nullptr, c.setUp);
    if (c.failed)
        parts << tr("%n failed", nullptr, c.failed);
    if (c.running)
        parts << tr("%n running", nullptr, c.running);
    if (c.queued)
        parts << tr("%n queued", nullptr, c.queued);
    if (c.cancelled)
        parts << tr("%n cancelled", nullptr, c.cancelled);
    return parts.join(QStringLiteral(" · "));
}

QString ScreenListModel::windowTitle() const
{
    const QString title = tr("Tessary Setup");
    if (m_model->runQueue()->unfinishedRunCount() == 0)
        return title;
    const Counts c = counts();
    // The application's name last, as the desktop adds it to a title that does not end with it.
    return tr("%2 of %n set up — %1", nullptr, c.screens).arg(title).arg(c.setUp);
}

QList<Screen> ScreenListModel::screensToSetUpAll() const
{
    QList<Screen> screens;
    for (const Row &row : m_rows) {
        const ProvisioningRun *run = m_model->runQueue()->latestRun(row.screen.id);
        // A stack is retried as a whole: what failed or was cancelled goes again.
        if (row.screen.adbSerial && (!run || (run->isFinished() && !run->succeeded())))
            screens << row.screen;
    }
    return screens;
}

QString ScreenListModel::setUpAllToolTip() const
{
    if (!m_model->adbChoice()->path())
        return noAdbReason();
    const QList<Screen> screens = screensToSetUpAll();
    if (screens.isEmpty()) {
        if (std::none_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.screen.adbSerial.has_value(); }))
            return tr("No attached screen yet: a screen waiting to pair is set up from its row, with its code.");
        return tr("Every attached screen is set up or being set up in this session. \"Set up again\" in a row "
                  "sets one up anew.");
    }
    QList<Screen> listed;
    for (const Row &row : m_rows)
        listed << row.screen;
    const int n = int(screens.size());
    QStringList lines{PluralText::english(tr("Sets up %n screen(s):", nullptr, n), n)};
    for (const Screen &screen : screens) {
        const QString name = ScreenNames::distinct(screen, listed);
        const ProvisioningRun *run = m_model->runQueue()->latestRun(screen.id);
        if (!run)
            lines << name;
        else if (run->wasCancelled() || run->failureReason() == Reason::cancelled)
            lines << tr("%1 (again: it was cancelled)").arg(name);
        else
            lines << tr("%1 (again: it failed)").arg(name);
    }
    return lines.join(QLatin1Char('\n'));
}

bool ScreenListModel::canSetUpAll() const
{
    return m_model->adbChoice()->path() && !screensToSetUpAll().isEmpty();
}

QString ScreenListModel::setUpAllNote() const
{
    const int waiting = screensWaitingToPair();
    if (waiting == 0)
        return {};
    return PluralText::english(
        tr("Left out: %n screen(s) waiting to pair. Set each up with its code.", nullptr, waiting), waiting);
}

QString ScreenListModel::whyNotIdentify(const QString &screenId) const
{
    if (!m_model->adbChoice()->path())
        return noAdbReason();
    const int index = rowOf(screenId);
    if (index < 0 || !data(this->index(index), CanIdentifyRole).toBool())
        return tr("Set this screen up first: adb reaches it once it is paired and connected.");
    if (m_model->identifier()->isIdentifying(screenId))
        return tr("This screen is being asked to show itself.");
    return {};
}

QString ScreenListModel::whyNotManualEntry() const
{
    // Typed addresses need an adb that is there and pairs; finding screens on the network is
    // not needed for them.
    if (!m_model->adbChoice()->path())
        return noAdbReason();
    if (!m_model->discovery()->adbCanPair())
        return m_model->discovery()->adbWarning();
    return {};
}

QString ScreenListModel::whyNotQrPairing() const
{
    // A QR code also needs the screen to be found on the network.
    const QString manual = whyNotManualEntry();
    return manual.isEmpty() ? m_model->discovery()->adbWarning() : manual;
}

bool ScreenListModel::anyScreenSetUp() const
{
    // The history holds this session's finished runs too.
    return std::any_of(m_history.cbegin(), m_history.cend(),
                       [](const History::Record &record) { return record.isRun() && record.outcome.succeeded(); });
}

int ScreenListModel::screensWaitingToPair() const
{
    int waiting = 0;
    for (const Row &row : m_rows) {
        const ProvisioningRun *run = m_model->runQueue()->latestRun(row.screen.id);
        if (ScreenStatus::needsPairingCode(row.screen) && (!run || run->isFinished()))
            ++waiting;
    }
    return waiting;
}
