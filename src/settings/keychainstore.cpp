#include "settings/keychainstore.h"

#include "async/signalwait.h"

#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

// Quiet unless asked for (QT_LOGGING_RULES): a desktop without a secret store is no fault.
Q_LOGGING_CATEGORY(lcSecrets, "tessary.secrets", QtWarningMsg)

namespace {

struct JobOutcome
{
    bool answered = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts the job and resumes when it finishes or `patience` runs out. The job deletes itself
// once finished; one that never finishes is left to its backend rather than deleted under it.
QCoro::Task<JobOutcome> runJob(QKeychain::Job *job, std::chrono::milliseconds patience)
{
    job->setAutoDelete(true);
    // QtKeychain would otherwise keep the secret in a plain settings file where no store is.
    job->setInsecureFallback(false);
    auto outcome = std::make_shared<JobOutcome>();
    QObject context;
    // The job's results are read in its own signal: after it, the job is deleted.
    QObject::connect(job, &QKeychain::Job::finished, &context, [outcome](QKeychain::Job *finished) {
        outcome->answered = true;
        outcome->error = finished->error();
        if (const auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            outcome->text = reading->textData();
        if (finished->error() != QKeychain::NoError && finished->error() != QKeychain::EntryNotFound)
            qCInfo(lcSecrets) << "secret store:" << finished->errorString();
    });
    SignalWait answered(job, &QKeychain::Job::finished, patience);
    job->start();
    co_await answered;
    if (!outcome->answered)
        qCInfo(lcSecrets) << "secret store: no answer in time";
    co_return *outcome;
}

SecretStore::Answer answerOf(const JobOutcome &outcome)
{
    if (!outcome.answered)
        return SecretStore::Answer::unavailable;
    switch (outcome.error) {
    case QKeychain::NoError:
        return SecretStore::Answer::done;
    case QKeychain::EntryNotFound:
        return SecretStore::Answer::notFound;
    default:
        return SecretStore::Answer::unavailable;
    }
}

} // namespace

std::shared_ptr<SecretStore> SecretStore::desktop(std::chrono::milliseconds patience)
{
    return std::make_shared<KeychainStore>(QStringLiteral("TessarySetup"), patience);
}

KeychainStore::KeychainStore(QString service, std::chrono::milliseconds patience)
    : m_service(std::move(service))
    , m_patience(patience)
{
}

QCoro::Task<SecretStore::Reading> KeychainStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    // Named: GCC 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<JobOutcome> running = runJob(job, m_patience);
    const JobOutcome outcome = co_await running;
    const Answer answer = answerOf(outcome);
    co_return Reading{answer, answer == Answer::done ? outcome.text : QString()};
}

QCoro::Task<SecretStore::Answer> KeychainStore::write(QString key, QString secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    QCoro::Task<JobOutcome> running = runJob(job, m_patience);
    co_return answerOf(co_await running);
}

QCoro::Task<SecretStore::Answer> KeychainStore::remove(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    QCoro::Task<JobOutcome> running = runJob(job, m_patience);
    const Answer answer = answerOf(co_await running);
    co_return answer == Answer::notFound ? Answer::done : answer;
}
