#include "ui/pairsheet.h"

#include "discovery/manualentry.h"
#include "models/screenlistmodel.h"
#include "ui/textstyles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

using namespace TextStyles;

PairSheet::PairSheet(const Screen &screen, QWidget *parent)
    : Sheet(parent)
    , m_screen(screen)
    , m_codeField(new QLineEdit(this))
    , m_failure(new QLabel(this))
    // "&&": a single ampersand would make a mnemonic of the next letter.
    , m_startButton(new QPushButton(tr("Pair && set up"), this))
{
    setWindowTitle(tr("Pair with %1").arg(ScreenListModel::labelOf(screen)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);

    auto *title = new QLabel(tr("Pair with %1").arg(ScreenListModel::labelOf(screen)), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    apply(title, Style::title3, true);
    layout->addWidget(title);

    auto *prompt = new QLabel(tr("Type the 6-digit Wi-Fi pairing code shown on the screen."), this);
    prompt->setWordWrap(true);
    apply(prompt, Style::body);
    layout->addWidget(prompt);

    m_codeField->setPlaceholderText(QStringLiteral("123456"));
    m_codeField->setFont(monospace(22));
    m_codeField->setFixedWidth(160);
    m_codeField->setAccessibleName(tr("Pairing code"));
    layout->addWidget(m_codeField, 0, Qt::AlignLeft);
    connect(m_codeField, &QLineEdit::textChanged, this, &PairSheet::updateStartButton);
    connect(m_codeField, &QLineEdit::returnPressed, this, &PairSheet::start);

    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    apply(m_failure, Style::callout);
    Colors::setForeground(m_failure, Colors::red(palette()));
    m_failure->hide();
    layout->addWidget(m_failure);

    m_startButton->setAccessibleName(tr("Pair & set up"));
    connect(m_startButton, &QPushButton::clicked, this, &PairSheet::start);
    layout->addLayout(buttonRow(m_startButton));

    updateStartButton();
    fixWidth(400);
    m_codeField->setFocus();
}

void PairSheet::showFailure(const QString &message, const QString &code)
{
    m_failure->setText(message);
    m_failure->show();
    m_codeField->setText(code);
    m_codeField->selectAll();
    m_codeField->setFocus();
    fixWidth(400);
}

int PairSheet::perceivedLength(const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

void PairSheet::updateStartButton()
{
    m_startButton->setEnabled(perceivedLength(ManualEntry::codeDigits(m_codeField->text())) == 6);
}

void PairSheet::start()
{
    const QString digits = ManualEntry::codeDigits(m_codeField->text());
    // Return in the field also reaches the default button: start only once.
    if (m_started || perceivedLength(digits) != 6)
        return;
    m_started = true;
    accept();
    Q_EMIT started(digits);
}
