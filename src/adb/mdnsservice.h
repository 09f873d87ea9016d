#pragma once

#include <QList>
#include <QString>

// One advertised adb service from `adb mdns services`.
struct MdnsService
{
    enum class Kind { pairing, connect, legacy };

    QString instance;
    Kind kind = Kind::connect;
    QString host;
    qint64 port = 0;

    static QList<MdnsService> parse(const QString &output);
};
