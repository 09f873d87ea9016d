#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

// Where secrets are kept: the desktop's secret store (Secret Service or KWallet, through
// QtKeychain), or whatever a test puts in its place. Every call answers later, from the event
// loop; none blocks or waits without a limit.
class SecretStore
{
public:
    enum class Answer {
        done,
        notFound,
        // No store answered (none on this desktop, no D-Bus session, locked and refused, or
        // too slow): what was asked did not happen.
        unavailable,
    };
    struct Reading
    {
        Answer answer = Answer::unavailable;
        QString secret; // when done
    };

    virtual ~SecretStore() = default;
    virtual QCoro::Task<Reading> read(QString key) = 0;
    virtual QCoro::Task<Answer> write(QString key, QString secret) = 0;
    // Answers done when the key is gone, also when it was never there.
    virtual QCoro::Task<Answer> remove(QString key) = 0;

    // The desktop's store, under the service name "TessarySetup"; a call that has no answer
    // within `patience` counts as unavailable.
    static std::shared_ptr<SecretStore> desktop(std::chrono::milliseconds patience = std::chrono::seconds(10));
};
