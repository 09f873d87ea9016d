#pragma once

#include "settings/secretstore.h"

// The desktop's secret store through QtKeychain. Never falls back to a plain file: where no
// store answers, the caller is told so and keeps the secret itself.
class KeychainStore : public SecretStore
{
public:
    KeychainStore(QString service, std::chrono::milliseconds patience);

    QCoro::Task<Reading> read(QString key) override;
    QCoro::Task<Answer> write(QString key, QString secret) override;
    QCoro::Task<Answer> remove(QString key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_patience;
};
