#include "ui/serveraddresseditor.h"

#include "base/messages.h"
#include "server/publishedapkfetcher.h"
#include "server/serveraddress.h"
#include "setup/setupmodel.h"
#include "ui/textstyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace TextStyles;

namespace {

// The server as the operator knows it, never with a password.
QString serverShown(const QString &address)
{
    const QString name = PublishedApkFetcher::serverName(address);
    return name.isEmpty() ? ServerAddress::withoutPassword(address).trimmed() : name;
}

} // namespace

QString ServerAddressEditor::notAnsweredText(const QString &server, const QString &reason)
{
    return tr("%1 did not answer as a Halvex server: %2").arg(server, reason);
}

QString ServerAddressEditor::stillUsingText(const QString &server)
{
    return tr("Still using %1.").arg(server);
}

QString ServerAddressEditor::sessionOnlyText()
{
    return tr("No secret store answered, so the password is kept for this session only.");
}

ServerAddressEditor::ServerAddressEditor(SetupModel *model, Form form, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_form(form)
    , m_address(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_answer(new QLabel(this))
    , m_useAnyway(new QPushButton(tr("Use it anyway"), this))
    , m_sessionNote(plainLabel(sessionOnlyText(), Style::caption, this))
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QHBoxLayout;
    // The built-in address is the example, greyed, not text to delete first.
    m_address->setPlaceholderText(SetupModel::defaultServerURL());
    m_address->setAccessibleName(tr("Halvex server address"));
    m_address->setClearButtonEnabled(false);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("Password"));
    m_password->setAccessibleName(tr("Halvex server password"));
    m_password->setMaximumWidth(m_password->fontMetrics().averageCharWidth() * 16);
    fields->addWidget(m_address, 1);
    fields->addWidget(m_password);
    if (m_form == Form::full) {
        m_check = new QPushButton(tr("Check"), this);
        m_check->setAccessibleName(tr("Check the Halvex server"));
        connect(m_check, &QPushButton::clicked, this, [this] { checkTyped(true); });
        fields->addWidget(m_check);
    }
    stack->addLayout(fields);

    auto *answerRow = new QHBoxLayout;
    m_answer->setTextFormat(Qt::PlainText);
    m_answer->setWordWrap(true);
    m_answer->setAccessibleName(tr("Halvex server answer"));
    m_answer->hide();
    m_useAnyway->setAccessibleName(m_useAnyway->text());
    m_useAnyway->hide();
    connect(m_useAnyway, &QPushButton::clicked, this, [this] { m_model->serverSetting()->useAnyway(); });
    answerRow->addWidget(m_answer, 1);
    answerRow->addWidget(m_useAnyway, 0, Qt::AlignTop);
    stack->addLayout(answerRow);
    m_sessionNote->setWordWrap(true);
    makeSecondary(m_sessionNote);
    m_sessionNote->hide();
    stack->addWidget(m_sessionNote);

    // textEdited, not textChanged: only the operator's own typing.
    connect(m_address, &QLineEdit::textEdited, this, [this] {
        takeApartPastedPassword();
        showPasswordField();
        // What was said about the address before no longer fits what is typed.
        m_model->serverSetting()->dropProposal();
    });
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_model->serverSetting()->dropProposal(); });
    connect(m_address, &QLineEdit::returnPressed, this, [this] { checkTyped(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { checkTyped(); });
    connect(m_address, &QLineEdit::editingFinished, this, &ServerAddressEditor::checkOnLeaving);
    connect(m_password, &QLineEdit::editingFinished, this, &ServerAddressEditor::checkOnLeaving);

    ServerSetting *setting = m_model->serverSetting();
    connect(setting, &ServerSetting::addressChanged, this, &ServerAddressEditor::showAddress);
    connect(setting, &ServerSetting::proposalChanged, this, &ServerAddressEditor::showProposal);
    connect(setting, &ServerSetting::passwordKeepingChanged, this, &ServerAddressEditor::showKeeping);
    showAddress();
    showProposal();
    showKeeping();
}

QList<QWidget *> ServerAddressEditor::tabChain() const
{
    QList<QWidget *> chain{m_address, m_password};
    if (m_check)
        chain << m_check;
    chain << m_useAnyway;
    return chain;
}

QString ServerAddressEditor::typedAddress() const
{
    if (m_address->text().trimmed().isEmpty())
        return {};
    return ServerAddress::withPassword(m_address->text(), m_password->text());
}

void ServerAddressEditor::checkTyped(bool again)
{
    const QString typed = typedAddress();
    // An emptied field is the built-in server: the one this build was made for, taken as it is.
    if (typed.isEmpty()) {
        m_model->setServerURL(SetupModel::defaultServerURL());
        return;
    }
    ServerSetting *setting = m_model->serverSetting();
    if (!again && typed == setting->address())
        return;
    setting->check(typed);
}

void ServerAddressEditor::checkOnLeaving()
{
    // Moving from the address to its password is no leaving: the address is checked with it.
    QTimer::singleShot(0, this, [this] {
        if (m_address->hasFocus() || m_password->hasFocus() || (m_check && m_check->hasFocus()))
            return;
        const std::optional<ServerSetting::Proposal> &proposal = m_model->serverSetting()->proposal();
        if (proposal && proposal->address == typedAddress())
            return;
        checkTyped();
    });
}

void ServerAddressEditor::takeApartPastedPassword()
{
    const QString text = m_address->text();
    const QString password = ServerAddress::password(text);
    if (password.isEmpty())
        return;
    const QString without = ServerAddress::withoutPassword(text);
    const int cursor = m_address->cursorPosition() - int(text.size() - without.size());
    m_address->setText(without);
    m_address->setCursorPosition(qMax(0, cursor));
    m_password->setText(password);
}

void ServerAddressEditor::showAddress()
{
    ServerSetting *setting = m_model->serverSetting();
    const QString shown = setting->address() == SetupModel::defaultServerURL() ? QString() : setting->shownAddress();
    // Rewriting the same text would move the operator's cursor.
    if (m_address->text() != shown && !(shown.isEmpty() && m_address->text().trimmed().isEmpty()))
        m_address->setText(shown);
    const QString password = setting->password();
    if (m_password->text() != password)
        m_password->setText(password);
    showPasswordField();
}

void ServerAddressEditor::showPasswordField()
{
    // The main window's row stays narrow for the usual address without a user.
    m_password->setVisible(m_form == Form::full || ServerAddress::hasUserName(m_address->text())
                           || !m_password->text().isEmpty());
}

void ServerAddressEditor::showProposal()
{
    const std::optional<ServerSetting::Proposal> &proposal = m_model->serverSetting()->proposal();
    QString text;
    bool failed = false;
    if (proposal) {
        using State = ServerSetting::Proposal::State;
        const QString server = serverShown(proposal->address);
        switch (proposal->state) {
        case State::checking:
            text = tr("Asking %1…").arg(server);
            break;
        case State::passed:
            text = tr("Published version: %1").arg(Messages::shownVersion(proposal->version));
            break;
        case State::failed:
            failed = true;
            if (!proposal->usable)
                text = proposal->failure;
            else if (proposal->takeableAnyway)
                text = notAnsweredText(server, proposal->failure) + QLatin1Char('\n')
                       + stillUsingText(serverShown(m_model->serverSetting()->address()));
            else
                text = notAnsweredText(server, proposal->failure);
            break;
        }
    }
    m_answer->setText(text);
    m_answer->setVisible(!text.isEmpty());
    Colors::setForeground(m_answer, failed ? Colors::red(palette()) : palette().color(QPalette::WindowText));
    m_useAnyway->setVisible(proposal && proposal->takeableAnyway);
    if (m_check)
        m_check->setEnabled(!proposal || proposal->state != ServerSetting::Proposal::State::checking);
    Q_EMIT textsChanged();
}

void ServerAddressEditor::showKeeping()
{
    m_sessionNote->setVisible(m_model->serverSetting()->passwordKeeping()
                              == ServerSetting::PasswordKeeping::thisSession);
    Q_EMIT textsChanged();
}
