#include "ui/manualsheet.h"

#include "setup/manualentry.h"
#include "ui/textstyles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {
constexpr int sheetWidth = 520;
}

ManualSheet::ManualSheet(QWidget *parent)
    : Sheet(parent)
    , m_pairField(new QLineEdit(this))
    , m_codeField(new QLineEdit(this))
    , m_connectField(new QLineEdit(this))
    , m_pairProblem(new QLabel(this))
    , m_connectProblem(new QLabel(this))
    , m_startButton(new QPushButton(QStringLiteral("Set up"), this))
{
    setWindowTitle(QStringLiteral("Enter the screen's details"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Enter the screen's details"), this);
    apply(title, Style::title3, true);
    layout->addWidget(title);

    auto *callout = new QLabel(
        QStringLiteral("Use this if the screen doesn't appear automatically (some networks block discovery)."), this);
    callout->setWordWrap(true);
    apply(callout, Style::callout);
    makeSecondary(callout);
    layout->addWidget(callout);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const struct
    {
        QString label;
        QString placeholder;
        QLineEdit *field;
        QLabel *problem;
    } rows[] = {
        {QStringLiteral("Pairing IP & port"), QStringLiteral("192.168.1.50:37123"), m_pairField, m_pairProblem},
        {QStringLiteral("Pairing code"), QStringLiteral("123456"), m_codeField, nullptr},
        {QStringLiteral("IP address & port"), QStringLiteral("192.168.1.50:41567 (under Wireless debugging)"),
         m_connectField, m_connectProblem},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.label, this);
        apply(label, Style::body);
        // No buddy: with one, the "&" of the labels would turn into a mnemonic.
        r.field->setPlaceholderText(r.placeholder);
        r.field->setAccessibleName(r.label);
        connect(r.field, &QLineEdit::textChanged, this, &ManualSheet::checkAddresses);
        if (!r.problem) {
            grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(r.field, row++, 1);
            continue;
        }
        // The message sits in the field's cell, so that a hidden one takes no room at all.
        r.problem->setTextFormat(Qt::PlainText);
        r.problem->setWordWrap(true);
        r.problem->setAccessibleName(r.label + QStringLiteral(" problem"));
        apply(r.problem, Style::caption);
        Colors::setForeground(r.problem, Colors::red(palette()));
        r.problem->hide();
        auto *cell = new QVBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(r.field);
        cell->addWidget(r.problem);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addLayout(cell, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    connect(m_startButton, &QPushButton::clicked, this, &ManualSheet::start);
    layout->addLayout(buttonRow(m_startButton));

    checkAddresses();
    fixWidth(sheetWidth);
    m_pairField->setFocus();
}

void ManualSheet::checkAddresses()
{
    // Either address may stay empty, not both; whatever is typed must be a usable host:port.
    bool usable = true;
    for (const auto &[field, problem] : {std::pair(m_pairField, m_pairProblem), std::pair(m_connectField, m_connectProblem)}) {
        const std::optional<QString> wrong =
            field->text().isEmpty() ? std::nullopt : ManualEntry::addressProblem(field->text());
        usable = usable && !wrong;
        if (problem->text() != wrong.value_or(QString())) {
            problem->setText(wrong.value_or(QString()));
            problem->setVisible(wrong.has_value());
            // The sheet's height follows its content: a message line more or less.
            fixWidth(sheetWidth);
        }
    }
    m_startButton->setEnabled(usable && (!m_pairField->text().isEmpty() || !m_connectField->text().isEmpty()));
}

void ManualSheet::start()
{
    if (m_started || !m_startButton->isEnabled())
        return;
    m_started = true;
    const QString pair = ManualEntry::trimSpacesAndTabs(m_pairField->text());
    const QString code = ManualEntry::codeDigits(m_codeField->text());
    const QString connect = ManualEntry::trimSpacesAndTabs(m_connectField->text());
    accept();
    Q_EMIT started(pair, code, connect);
}
