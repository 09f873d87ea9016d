#include "ui/historysheet.h"

#include "base/messages.h"
#include "history/history.h"
#include "ui/textstyles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace TextStyles;

namespace {

// Where an entry sits in m_entries, on every item of its row.
constexpr int entryRole = Qt::UserRole + 1;

// The largest width that, given to every one of `columns` wider than it, fits them all in
// `room` (their natural widths when they fit as they are).
int widestFitting(const QList<int> &columns, const QList<int> &natural, int room)
{
    QList<int> sorted;
    for (int column : columns)
        sorted << natural[column];
    std::sort(sorted.begin(), sorted.end());
    int narrower = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const int share = (room - narrower) / int(sorted.size() - i);
        if (share < sorted[i])
            return std::max(0, share);
        narrower += sorted[i];
    }
    return sorted.isEmpty() ? 0 : sorted.last();
}

QString resultText(const History::Record &record)
{
    if (record.isEnrollmentQr()) {
        return record.wifiSsid.isEmpty()
                   ? QCoreApplication::translate("HistorySheet", "QR code made, without Wi-Fi")
                   : QCoreApplication::translate("HistorySheet", "QR code made for Wi-Fi %1").arg(record.wifiSsid);
    }
    if (record.outcome.succeeded())
        return QCoreApplication::translate("HistorySheet", "Set up");
    // A cancelled run is no failure: it has its own word, in grey.
    if (record.outcome.cancelled())
        return QCoreApplication::translate("HistorySheet", "Cancelled");
    return QCoreApplication::translate("HistorySheet", "Failed: %1").arg(record.outcome.message);
}

} // namespace

QString HistorySheet::emptyText() { return tr("No screen has been set up on this computer yet."); }

QStringList HistorySheet::columnTitles()
{
    return {tr("Time"), tr("Screen"), tr("Serial number"), tr("Model"), tr("Android"), tr("APK version"), tr("Result")};
}

HistorySheet::HistorySheet(const QString &historyFile, QWidget *parent)
    : Sheet(parent)
    , m_rows(new QStandardItemModel(this))
    , m_filtered(new QSortFilterProxyModel(this))
    , m_filter(new QLineEdit(this))
    , m_table(new QTableView(this))
    , m_log(new QPlainTextEdit(this))
    , m_note(new QLabel(this))
    , m_export(new QPushButton(tr("Export CSV…"), this))
{
    setWindowTitle(tr("History"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(10);

    auto *title = new QLabel(tr("History"), this);
    apply(title, Style::title3, true);
    layout->addWidget(title);

    m_filter->setPlaceholderText(tr("Filter by screen, serial number, model, result…"));
    m_filter->setAccessibleName(tr("Filter history"));
    m_filter->setClearButtonEnabled(true);
    layout->addWidget(m_filter);

    m_filtered->setSourceModel(m_rows);
    m_filtered->setFilterKeyColumn(-1);
    m_filtered->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(m_filter, &QLineEdit::textChanged, m_filtered, &QSortFilterProxyModel::setFilterFixedString);

    m_table->setModel(m_filtered);
    m_table->setAccessibleName(tr("Runs"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    // Fitted to the table's width, so nothing hides to the right behind a scroll bar.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 3);

    apply(m_note, Style::caption);
    makeSecondary(m_note);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto *logTitle = new QLabel(tr("Log of the selected run"), this);
    apply(logTitle, Style::headline);
    layout->addWidget(logTitle);
    m_log->setReadOnly(true);
    m_log->setAccessibleName(tr("Log of the selected run"));
    m_log->setFont(monospace(Style::caption));
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_log, 2);

    auto *buttons = new QHBoxLayout;
    m_export->setAccessibleName(m_export->text());
    m_export->setToolTip(tr("Save the rows shown as a CSV file"));
    m_export->setAutoDefault(false);
    connect(m_export, &QPushButton::clicked, this, &HistorySheet::chooseExportFile);
    auto *close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(close->text());
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_export);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    QStringList warnings;
    m_entries = History::read(historyFile, &warnings);
    // Newest first; entries without a readable time go last, in file order.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const History::Record &a, const History::Record &b) {
        if (a.finished.isValid() != b.finished.isValid())
            return a.finished.isValid();
        return a.finished > b.finished;
    });
    fill();
    QStringList notes;
    if (m_entries.isEmpty())
        notes << emptyText();
    if (const int damaged = int(warnings.size()); damaged == 1)
        notes << tr("%n damaged line of %1 was skipped.", nullptr, damaged).arg(historyFile);
    else if (damaged > 1)
        notes << tr("%n damaged lines of %1 were skipped.", nullptr, damaged).arg(historyFile);
    m_note->setText(notes.join(QLatin1Char(' ')));
    m_note->setVisible(!notes.isEmpty());

    // Filtering a selected row away also changes the selection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistorySheet::showSelectedLog);
    if (m_filtered->rowCount() > 0)
        m_table->selectRow(0);

    // As large as the window allows, up to a comfortable reading size.
    const QSize room = parent ? parent->window()->size() - QSize(40, 40) : QSize(900, 620);
    setFixedSize(QSize(900, 620).boundedTo(room).expandedTo(QSize(480, 360)));
    m_filter->setFocus();
}

void HistorySheet::fill()
{
    m_rows->clear();
    const QStringList titles = columnTitles();
    m_rows->setHorizontalHeaderLabels(titles);
    for (int column = 0; column < titles.size(); ++column)
        m_rows->setHeaderData(column, Qt::Horizontal, titles[column], Qt::ToolTipRole);
    const QStringList names = History::screenNames(m_entries);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const History::Record &record = m_entries[i];
        const QDateTime &finished = record.finished;
        const QDateTime &started = record.started;
        // "2024-05-01 10:02–10:05": when the run began and ended (one time within a minute).
        QString time = finished.isValid() ? finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                          : record.finishedText();
        const QString begun = started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (finished.isValid() && started.isValid() && begun != time)
            time = begun + (started.toLocalTime().date() == finished.toLocalTime().date()
                                ? finished.toLocalTime().toString(QStringLiteral("–HH:mm"))
                                : finished.toLocalTime().toString(QStringLiteral(" – yyyy-MM-dd HH:mm")));
        const QStringList cells = {
            time,
            record.isEnrollmentQr() ? tr("Enrollment QR code") : names[i],
            record.serialNumber.value_or(QString()),
            record.model.value_or(QString()),
            record.android.value_or(QString()),
            Messages::shownVersion(record.apkVersion.value_or(QString())),
            resultText(record),
        };
        QList<QStandardItem *> row;
        for (const QString &cell : cells) {
            auto *item = new QStandardItem(cell);
            item->setData(int(i), entryRole);
            item->setToolTip(cell);
            if (record.outcome.cancelled())
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            row << item;
        }
        m_rows->appendRow(row);
    }
    fitColumns();
}

bool HistorySheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return Sheet::eventFilter(watched, event);
}

void HistorySheet::fitColumns()
{
    const int columns = m_rows->columnCount();
    int room = m_table->viewport()->width();
    if (columns == 0 || room <= 0)
        return;
    // What each column needs for its whole text and title (the last one would only report
    // its stretched width).
    QHeaderView *header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    m_table->resizeColumnsToContents();
    QList<int> natural;
    for (int column = 0; column < columns; ++column)
        natural << m_table->columnWidth(column);

    // The free texts (screen, model, result) give way first, down to a few words; the short
    // values that tell runs apart (time, serial number, versions) only when that is not enough.
    const QList<int> freeText{1, 3, 6};
    const int fewWords = fontMetrics().averageCharWidth() * 10;
    QList<int> widths = natural;
    const auto sumOf = [&](const QList<int> &which, const QList<int> &from) {
        int sum = 0;
        for (int column : which)
            sum += from[column];
        return sum;
    };
    // The time is never cut: it is what a run is found by.
    QList<int> values;
    for (int column = 1; column < columns; ++column) {
        if (!freeText.contains(column))
            values << column;
    }
    room -= natural[0];
    const int freeCap = widestFitting(freeText, natural, room - sumOf(values, natural));
    if (freeCap >= fewWords) {
        for (int column : freeText)
            widths[column] = std::min(natural[column], freeCap);
    } else {
        for (int column : freeText)
            widths[column] = std::min(natural[column], fewWords);
        const int valueCap = widestFitting(values, natural, room - sumOf(freeText, widths));
        for (int column : values)
            widths[column] = std::min(natural[column], std::max(valueCap, fontMetrics().averageCharWidth() * 4));
    }
    for (int column = 0; column < columns; ++column)
        m_table->setColumnWidth(column, widths[column]);
    header->setStretchLastSection(true);
}

QList<History::Record> HistorySheet::shownEntries() const
{
    QList<History::Record> shown;
    for (int row = 0; row < m_filtered->rowCount(); ++row)
        shown << m_entries.at(m_filtered->index(row, 0).data(entryRole).toInt());
    return shown;
}

void HistorySheet::showSelectedLog()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        m_log->clear();
        return;
    }
    m_log->setPlainText(m_entries.at(selected.first().data(entryRole).toInt()).log);
}

bool HistorySheet::exportCsv(const QString &filePath)
{
    // All or nothing: an interrupted write leaves any earlier file as it was.
    QSaveFile file(filePath);
    const QByteArray csv = History::toCsv(shownEntries()).toUtf8();
    const bool written = file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.commit();
    if (!written)
        m_note->setText(tr("Couldn't save %1: %2. Choose another folder.").arg(filePath, file.errorString()));
    else
        m_note->setText(tr("Saved to %1").arg(QDir::toNativeSeparators(filePath)));
    m_note->show();
    return written;
}

void HistorySheet::chooseExportFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    auto *dialog = new QFileDialog(this, tr("Export history"), folder + QLatin1Char('/') + defaultCsvName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(tr("CSV files (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { exportCsv(path); });
    dialog->open();
}
