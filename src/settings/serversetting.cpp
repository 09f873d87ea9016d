#include "settings/serversetting.h"

#include "async/signalwait.h"
#include "server/publishedapkfetcher.h"
#include "server/serveraddress.h"
#include "settings/preferences.h"

#include <QCoro/QCoroFuture>

ServerSetting::ServerSetting(Preferences *preferences, std::shared_ptr<SecretStore> secrets,
                             PublishedApkFetcher *fetcher, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_secrets(std::move(secrets))
    , m_fetcher(fetcher)
{
    const QString stored = m_preferences->serverURL();
    if (!ServerAddress::password(stored).isEmpty()) {
        // An older settings file: the password moves out of it. Read-only preferences leave the
        // file to the window and use the password as it is, for this invocation.
        if (m_preferences->mode() == Preferences::Mode::writeThrough)
            migrate(stored, m_generation);
        else
            m_keeping = PasswordKeeping::thisSession;
    } else if (ServerAddress::hasUserName(stored)) {
        readPassword(stored, m_generation);
    }
}

const QString &ServerSetting::address() const { return m_preferences->serverURL(); }

QString ServerSetting::shownAddress() const { return ServerAddress::withoutPassword(address()); }

QString ServerSetting::password() const { return ServerAddress::password(address()); }

QCoro::Task<> ServerSetting::passwordRead()
{
    if (m_pendingReads == 0)
        co_return;
    // The setting going away ends the wait too.
    SignalWait done(this, &ServerSetting::passwordReadDone);
    co_await done;
}

void ServerSetting::use(const QString &address)
{
    dropProposal();
    take(address, true);
}

void ServerSetting::useWithoutStoring(const QString &address)
{
    dropProposal();
    take(address, false);
}

void ServerSetting::take(const QString &address, bool store)
{
    const QString before = m_preferences->serverURL();
    const quint64 generation = ++m_generation;
    if (store)
        m_preferences->setServerURL(address);
    else
        m_preferences->useServerURLWithoutStoring(address);
    const bool writes = store && m_preferences->mode() == Preferences::Mode::writeThrough;
    const bool hasPassword = !ServerAddress::password(address).isEmpty();
    if (writes) {
        // The store holds the password of the address in use only.
        const QString oldKey = ServerAddress::secretKey(before);
        const QString newKey = ServerAddress::secretKey(address);
        if (!oldKey.isEmpty() && oldKey != newKey)
            removePassword(oldKey);
        if (hasPassword) {
            setKeeping(PasswordKeeping::asking);
            keepPassword(address, generation);
        } else {
            setKeeping(PasswordKeeping::none);
            // The operator took the password away.
            if (!newKey.isEmpty() && newKey == oldKey)
                removePassword(newKey);
        }
    } else if (hasPassword) {
        setKeeping(PasswordKeeping::thisSession);
    } else {
        setKeeping(PasswordKeeping::none);
        if (ServerAddress::hasUserName(address))
            readPassword(address, generation);
    }
    if (m_preferences->serverURL() != before)
        Q_EMIT addressChanged();
}

void ServerSetting::check(const QString &address)
{
    if (m_proposal && m_proposal->address == address && m_proposal->state == Proposal::State::checking)
        return;
    const std::shared_ptr<ServerCheck> check = ServerCheck::start(*m_fetcher, address);
    m_check = check;
    m_proposal = Proposal{address, Proposal::State::checking, {}, {}, false, false};
    connect(check.get(), &ServerCheck::settled, this, [this, weak = std::weak_ptr<ServerCheck>(check)] {
        if (const std::shared_ptr<ServerCheck> settled = weak.lock())
            settle(settled);
    });
    Q_EMIT proposalChanged();
    // An address that is no URL at all is refused before any request.
    if (check->isSettled())
        settle(check);
}

void ServerSetting::settle(const std::shared_ptr<ServerCheck> &check)
{
    if (check != m_check || !m_proposal || m_proposal->state != Proposal::State::checking)
        return;
    if (check->passed()) {
        m_proposal->state = Proposal::State::passed;
        m_proposal->version = check->version();
        if (m_proposal->address != address())
            take(m_proposal->address, true);
        Q_EMIT answered(check);
    } else {
        m_proposal->state = Proposal::State::failed;
        m_proposal->failure = check->failure().value_or(QString());
        m_proposal->usable = PublishedApkFetcher::versionEndpoint(m_proposal->address).isValid();
        m_proposal->takeableAnyway = m_proposal->usable && m_proposal->address != address();
    }
    Q_EMIT proposalChanged();
}

void ServerSetting::useAnyway()
{
    if (!m_proposal || m_proposal->state != Proposal::State::failed || !m_proposal->takeableAnyway)
        return;
    const QString address = m_proposal->address;
    use(address);
}

void ServerSetting::dropProposal()
{
    m_check.reset();
    if (!m_proposal)
        return;
    m_proposal.reset();
    Q_EMIT proposalChanged();
}

void ServerSetting::setKeeping(PasswordKeeping keeping)
{
    if (m_keeping == keeping)
        return;
    m_keeping = keeping;
    Q_EMIT passwordKeepingChanged();
}

void ServerSetting::readPassword(const QString &address, quint64 generation)
{
    const QString key = ServerAddress::secretKey(address);
    if (key.isEmpty())
        return;
    ++m_pendingReads;
    // The store lives until it answers; a setting that has gone by then hears nothing.
    std::shared_ptr<SecretStore> secrets = m_secrets;
    QCoro::Task<SecretStore::Reading> reading = secrets->read(key);
    QCoro::connect(std::move(reading), this, [this, address, generation, secrets](const SecretStore::Reading &answer) {
        --m_pendingReads;
        if (generation == m_generation && answer.answer == SecretStore::Answer::done && !answer.secret.isEmpty()) {
            // Memory only: the settings file keeps the address without it.
            m_preferences->useServerURLWithoutStoring(ServerAddress::withPassword(address, answer.secret));
            setKeeping(PasswordKeeping::secretStore);
            Q_EMIT addressChanged();
        }
        if (m_pendingReads == 0)
            Q_EMIT passwordReadDone();
    });
}

void ServerSetting::keepPassword(const QString &address, quint64 generation, std::function<void()> then)
{
    const QString key = ServerAddress::secretKey(address);
    const auto kept = [this, generation, then = std::move(then)](SecretStore::Answer answer) {
        if (generation == m_generation)
            setKeeping(answer == SecretStore::Answer::done ? PasswordKeeping::secretStore : PasswordKeeping::thisSession);
        if (then)
            then();
    };
    if (key.isEmpty()) {
        kept(SecretStore::Answer::unavailable);
        return;
    }
    // The store lives until it answers; a setting that has gone by then hears nothing.
    std::shared_ptr<SecretStore> secrets = m_secrets;
    QCoro::Task<SecretStore::Answer> writing = secrets->write(key, ServerAddress::password(address));
    QCoro::connect(std::move(writing), this, [kept, secrets](SecretStore::Answer answer) { kept(answer); });
}

QCoro::Task<> ServerSetting::removePassword(QString key)
{
    const std::shared_ptr<SecretStore> secrets = m_secrets;
    // Whatever the answer: a store that does not answer holds nothing of ours to remove.
    QCoro::Task<SecretStore::Answer> removing = secrets->remove(key);
    co_await removing;
}

void ServerSetting::migrate(const QString &address, quint64 generation)
{
    m_keeping = PasswordKeeping::asking;
    // Kept in the store or for this session: either way the file holds it no longer.
    keepPassword(address, generation, [preferences = m_preferences] { preferences->dropPasswordFromStoredServerURL(); });
}
