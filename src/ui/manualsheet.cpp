#include "ui/manualsheet.h"

#include "discovery/manualentry.h"
#include "ui/textstyles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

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
    , m_codeProblem(new QLabel(this))
    , m_connectProblem(new QLabel(this))
    , m_startButton(new QPushButton(tr("Set up"), this))
{
    setWindowTitle(tr("Enter the screen's details"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(12);

    auto *title = new QLabel(tr("Enter the screen's details"), this);
    apply(title, Style::title3, true);
    layout->addWidget(title);

    auto *callout = new QLabel(
        tr("Use this if the screen doesn't appear automatically (some networks block discovery)."), this);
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
        {tr("Pairing IP & port"), QStringLiteral("192.168.1.50:37123"), m_pairField, m_pairProblem},
        {tr("Pairing code"), QStringLiteral("123456"), m_codeField, m_codeProblem},
        {tr("IP address & port"), tr("192.168.1.50:41567 (under Wireless debugging)"),
         m_connectField, m_connectProblem},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.label, this);
        apply(label, Style::body);
        // No buddy: with one, the "&" of the labels would turn into a mnemonic.
        r.field->setPlaceholderText(r.placeholder);
        r.field->setAccessibleName(r.label);
        // Checked when the operator leaves the field (and on Start), not while typing.
        connect(r.field, &QLineEdit::textChanged, this, &ManualSheet::updateStart);
        connect(r.field, &QLineEdit::editingFinished, this, [this, field = r.field] {
            if (!m_started)
                check(field);
        });
        // The message sits in the field's cell, so that a hidden one takes no room at all.
        r.problem->setTextFormat(Qt::PlainText);
        r.problem->setWordWrap(true);
        r.problem->setAccessibleName(tr("%1 problem").arg(r.label));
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

    updateStart();
    fixWidth(sheetWidth);
    m_pairField->setFocus();
}

void ManualSheet::setValues(const QString &pairAddress, const QString &code, const QString &connectAddress)
{
    m_pairField->setText(pairAddress);
    m_codeField->setText(code);
    m_connectField->setText(connectAddress);
}

void ManualSheet::updateStart()
{
    // Either address may stay empty, not both.
    m_startButton->setEnabled(!m_pairField->text().isEmpty() || !m_connectField->text().isEmpty());
}

std::optional<QString> ManualSheet::problem(QLineEdit *field) const
{
    if (field == m_codeField) {
        // Pairing needs the screen's 6 digits; a code with no pairing address is not used.
        const QString digits = ManualEntry::codeDigits(m_codeField->text());
        const bool pairing = !ManualEntry::trimSpacesAndTabs(m_pairField->text()).isEmpty();
        if (digits.size() == 6 || (digits.isEmpty() && m_codeField->text().trimmed().isEmpty() && !pairing))
            return std::nullopt;
        return tr("Type the 6-digit pairing code shown on the screen.");
    }
    // Whatever is typed must be a usable host:port.
    if (field->text().isEmpty())
        return std::nullopt;
    return ManualEntry::addressProblem(field->text());
}

bool ManualSheet::check(QLineEdit *field)
{
    QLabel *label = field == m_pairField ? m_pairProblem : field == m_codeField ? m_codeProblem : m_connectProblem;
    const std::optional<QString> wrong = problem(field);
    if (label->text() != wrong.value_or(QString()) || label->isHidden() == wrong.has_value()) {
        label->setText(wrong.value_or(QString()));
        label->setVisible(wrong.has_value());
        // The sheet's height follows its content: a message line more or less.
        fixWidth(sheetWidth);
    }
    return !wrong;
}

void ManualSheet::start()
{
    if (m_started || !m_startButton->isEnabled())
        return;
    QLineEdit *firstWrong = nullptr;
    for (QLineEdit *field : {m_pairField, m_codeField, m_connectField}) {
        if (!check(field) && !firstWrong)
            firstWrong = field;
    }
    if (firstWrong) {
        firstWrong->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_started = true;
    const QString pair = ManualEntry::cleanAddress(m_pairField->text());
    const QString code = ManualEntry::codeDigits(m_codeField->text());
    const QString connect = ManualEntry::cleanAddress(m_connectField->text());
    accept();
    Q_EMIT started(pair, code, connect);
}
