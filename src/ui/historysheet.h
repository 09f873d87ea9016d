#pragma once

#include "history/record.h"
#include "ui/sheet.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// The runs recorded in the history file, newest first: a filter over every column, the
// selected run's log, and the shown rows exported as CSV.
class HistorySheet : public Sheet
{
    Q_OBJECT
public:
    static QString emptyText();
    static inline const QString defaultCsvName = QStringLiteral("tessary-history.csv");
    // The table's headers; the exported CSV keeps its own English ones.
    static QStringList columnTitles();

    // Reads `historyFile` once, when the sheet opens.
    HistorySheet(const QString &historyFile, QWidget *parent);

    QTableView *table() const { return m_table; }
    // The entries the table shows, in its order (the filter applied).
    QList<History::Record> shownEntries() const;
    // Writes shownEntries() as CSV; false with a reason the sheet shows.
    bool exportCsv(const QString &filePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    // Every column in view: their whole texts where the table is wide enough, else the
    // widest ones share what is left and elide (the whole text is in the tooltip).
    void fitColumns();
    void showSelectedLog();
    void chooseExportFile();

    QList<History::Record> m_entries;
    QStandardItemModel *m_rows;
    QSortFilterProxyModel *m_filtered;
    QLineEdit *m_filter;
    QTableView *m_table;
    QPlainTextEdit *m_log;
    QLabel *m_note;
    QPushButton *m_export;
};
