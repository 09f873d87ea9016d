#pragma once

#include "settings/secretstore.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QStringList>

// A desktop's secret store in memory: what was written, and whether it answers at all (a
// desktop without one, or CI without a D-Bus session). It answers from the event loop, as
// the real one does.
class MemorySecretStore : public SecretStore
{
public:
    QHash<QString, QString> secrets;
    bool available = true;
    // Every write and removal asked for, answered or not: "write KEY", "remove KEY".
    QStringList changes;

    QCoro::Task<Reading> read(QString key) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!available)
            co_return Reading{Answer::unavailable, {}};
        if (!secrets.contains(key))
            co_return Reading{Answer::notFound, {}};
        co_return Reading{Answer::done, secrets.value(key)};
    }

    QCoro::Task<Answer> write(QString key, QString secret) override
    {
        changes << QStringLiteral("write ") + key;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!available)
            co_return Answer::unavailable;
        secrets.insert(key, secret);
        co_return Answer::done;
    }

    QCoro::Task<Answer> remove(QString key) override
    {
        changes << QStringLiteral("remove ") + key;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!available)
            co_return Answer::unavailable;
        secrets.remove(key);
        co_return Answer::done;
    }
};
