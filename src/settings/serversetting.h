#pragma once

#include "server/servercheck.h"
#include "settings/secretstore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Preferences;
class PublishedApkFetcher;

// The Halvex server address in use and its password. The settings keep the address without
// its password; the password goes to the secret store, or is kept for this session only where
// no store answers. A new address is taken once its server answers the check, or when the
// operator insists after it did not: a mistyped address never replaces one that works.
// Read-only preferences (the command line) store nothing, but read a password from the store.
class ServerSetting : public QObject
{
    Q_OBJECT
public:
    enum class PasswordKeeping {
        none,
        asking, // the secret store has not answered yet
        secretStore,
        thisSession,
    };

    // A new address being checked, or checked, before it is taken.
    struct Proposal
    {
        enum class State { checking, passed, failed };
        QString address; // as typed, password included: never shown
        State state = State::checking;
        QString failure; // the check's reason, when failed
        QString version; // the published version, when passed
        // An address a request can be sent to (else the failure says what is wrong with it).
        bool usable = false;
        // A usable address, not the one in use, whose server did not answer now: the operator
        // may take it anyway.
        bool takeableAnyway = false;
    };

    // Reads the password of the stored address from `secrets`, or moves one that an older
    // settings file holds into it.
    ServerSetting(Preferences *preferences, std::shared_ptr<SecretStore> secrets, PublishedApkFetcher *fetcher,
                  QObject *parent = nullptr);

    // In use, password included: for the runs only.
    const QString &address() const;
    // In use, as it may be shown.
    QString shownAddress() const;
    QString password() const;
    PasswordKeeping passwordKeeping() const { return m_keeping; }
    // Resumes once the password of the address in use has been read from the store (at once
    // when none is being read).
    QCoro::Task<> passwordRead();

    // Taken at once, without a check: stored (password to the secret store) unless the
    // preferences are read-only. Any proposal is dropped.
    void use(const QString &address);
    // Taken for this session only: nothing is stored.
    void useWithoutStoring(const QString &address);

    // Asks the server at `address` and takes the address once it answers; a failed check
    // leaves the address in use as it is. A check of the same address that runs is joined.
    void check(const QString &address);
    const std::optional<Proposal> &proposal() const { return m_proposal; }
    // Takes the failed proposal's address all the same.
    void useAnyway();
    void dropProposal();

Q_SIGNALS:
    void addressChanged();
    void passwordKeepingChanged();
    void proposalChanged();
    void passwordReadDone();
    // The server of the address now in use has just answered this check.
    void answered(const std::shared_ptr<ServerCheck> &check);

private:
    void take(const QString &address, bool store);
    void settle(const std::shared_ptr<ServerCheck> &check);
    void setKeeping(PasswordKeeping keeping);
    void readPassword(const QString &address, quint64 generation);
    // `then` follows the store's answer, unless the setting has gone by then.
    void keepPassword(const QString &address, quint64 generation, std::function<void()> then = {});
    QCoro::Task<> removePassword(QString key);
    void migrate(const QString &address, quint64 generation);

    Preferences *m_preferences;
    std::shared_ptr<SecretStore> m_secrets;
    PublishedApkFetcher *m_fetcher;
    PasswordKeeping m_keeping = PasswordKeeping::none;
    // Bumped by every change of address: a store's late answer about an older one is ignored.
    quint64 m_generation = 0;
    int m_pendingReads = 0;
    std::optional<Proposal> m_proposal;
    std::shared_ptr<ServerCheck> m_check;
};
