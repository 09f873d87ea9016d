#include "history/record.h"

#include "base/messages.h"

#include <QJsonArray>

#include <utility>

namespace History {

namespace {

const QLatin1String kindKey("kind");
const QLatin1String startedKey("started");
const QLatin1String finishedKey("finished");
const QLatin1String screenKey("screen");
const QLatin1String stepsKey("steps");
const QLatin1String logKey("log");
const QLatin1String apkSourceKey("apkSource");
const QLatin1String apkVersionCodeKey("apkVersionCode");
const QLatin1String serverKey("server");
const QLatin1String titleKey("title");
const QLatin1String stateKey("state");
const QLatin1String detailKey("detail");

template<typename T>
using Field = std::pair<QLatin1String, T Record::*>;

// Texts that are null while unknown, in a run's line and an enrollment code's alike.
const Field<std::optional<QString>> apkTexts[] = {
    {QLatin1String("apkVersion"), &Record::apkVersion},
    {QLatin1String("apkSha256"), &Record::apkSha256},
    {QLatin1String("apkPackage"), &Record::apkPackage},
};
// A run's alone.
const Field<std::optional<QString>> runTexts[] = {
    {QLatin1String("adbSerial"), &Record::adbSerial}, {QLatin1String("serialNumber"), &Record::serialNumber},
    {QLatin1String("usbPort"), &Record::usbPort},     {QLatin1String("model"), &Record::model},
    {QLatin1String("android"), &Record::android},     {QLatin1String("apkFile"), &Record::apkFile},
    {QLatin1String("apkSigner"), &Record::apkSigner},
};
const Field<std::optional<bool>> runFlags[] = {
    {QLatin1String("apkVerified"), &Record::apkVerified},
    {QLatin1String("apkSignatureVerified"), &Record::apkSignatureVerified},
};
const Field<QString> enrollmentTexts[] = {
    {QLatin1String("apkLocation"), &Record::apkLocation},   {QLatin1String("adminComponent"), &Record::adminComponent},
    {QLatin1String("signerSha256"), &Record::signerSha256}, {QLatin1String("wifiSsid"), &Record::wifiSsid},
    {QLatin1String("wifiSecurity"), &Record::wifiSecurity}, {QLatin1String("locale"), &Record::locale},
    {QLatin1String("timeZone"), &Record::timeZone},
};

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime readTime(const QJsonValue &value) { return QDateTime::fromString(value.toString(), Qt::ISODateWithMs); }

template<typename T>
QJsonValue nullable(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> readText(const QJsonValue &value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> readFlag(const QJsonValue &value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

// A number in a run's line, digits in an enrollment code's.
std::optional<qint64> readVersionCode(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Whole numbers only: toInteger() gives 0 for any other.
        const qint64 code = value.toInteger();
        return double(code) == value.toDouble() ? std::optional(code) : std::nullopt;
    }
    bool digits = false;
    const qint64 code = value.toString().toLongLong(&digits);
    return digits ? std::optional(code) : std::nullopt;
}

QJsonValue stepsJson(const QList<Record::Step> &steps)
{
    QJsonArray array;
    for (const Record::Step &step : steps) {
        array.append(QJsonObject{{titleKey, step.title}, {stateKey, step.state}, {detailKey, step.detail}});
    }
    return array;
}

QList<Record::Step> readSteps(const QJsonValue &value)
{
    QList<Record::Step> steps;
    for (const QJsonValue &each : value.toArray()) {
        const QJsonObject step = each.toObject();
        steps << Record::Step{step.value(titleKey).toString(), step.value(stateKey).toString(),
                              step.value(detailKey).toString()};
    }
    return steps;
}

// The one place that reads a message's text: a line written before outcomes were stored
// tells a cancel from a failure by nothing else.
Outcome olderOutcome(const QJsonObject &line)
{
    const QString message = line.value(QLatin1String("message")).toString();
    if (line.value(QLatin1String("success")).toBool())
        return Outcome::success(message);
    const bool cancelled =
        message == QString::fromUtf8(Messages::cancelled.english()) || message == Messages::cancelled();
    return cancelled ? Outcome::failure(Reason::cancelled, message)
                     : Outcome{Outcome::Kind::failed, Reason::none, message};
}

// The line the fields alone make, without what was kept from a line read.
QJsonObject fieldsJson(const Record &record)
{
    QJsonObject line{
        {finishedKey, timeText(record.finished)},
        {screenKey, record.screen},
        {logKey, record.log},
        {apkSourceKey, record.apkPublished ? QStringLiteral("published") : QStringLiteral("local")},
    };
    record.outcome.writeTo(line);
    for (const auto &[key, field] : apkTexts)
        line.insert(key, nullable(record.*field));
    if (record.isEnrollmentQr()) {
        line.insert(kindKey, record.kind);
        // Its lines were written without a reason from the first: they are read by the outcome.
        line.remove(QLatin1String("reason"));
        line.insert(apkVersionCodeKey, record.apkVersionCode ? QJsonValue(QString::number(*record.apkVersionCode))
                                                             : QJsonValue(QJsonValue::Null));
        for (const auto &[key, field] : enrollmentTexts)
            line.insert(key, record.*field);
        if (record.server)
            line.insert(serverKey, *record.server);
        return line;
    }
    // A run, and a kind of a newer version as far as it reads like one.
    if (!record.isRun())
        line.insert(kindKey, record.kind);
    line.insert(startedKey, timeText(record.started));
    line.insert(stepsKey, stepsJson(record.steps));
    line.insert(apkVersionCodeKey,
                record.apkVersionCode ? QJsonValue(double(*record.apkVersionCode)) : QJsonValue(QJsonValue::Null));
    for (const auto &[key, field] : runTexts)
        line.insert(key, nullable(record.*field));
    for (const auto &[key, field] : runFlags)
        line.insert(key, nullable(record.*field));
    return line;
}

} // namespace

QString Record::finishedText() const
{
    return unknown.contains(finishedKey) ? unknown.value(finishedKey).toString() : timeText(finished);
}

Record Record::fromJson(const QJsonObject &line)
{
    Record record;
    if (const QString kind = line.value(kindKey).toString(); !kind.isEmpty())
        record.kind = kind;
    record.started = readTime(line.value(startedKey));
    record.finished = readTime(line.value(finishedKey));
    record.screen = line.value(screenKey).toString();
    const std::optional<Outcome> stored = Outcome::readFrom(line);
    record.outcome = stored ? *stored : olderOutcome(line);
    record.steps = readSteps(line.value(stepsKey));
    record.log = line.value(logKey).toString();
    record.apkPublished = line.value(apkSourceKey).toString() == QLatin1String("published");
    record.apkVersionCode = readVersionCode(line.value(apkVersionCodeKey));
    for (const auto &[key, field] : apkTexts)
        record.*field = readText(line.value(key));
    for (const auto &[key, field] : runTexts)
        record.*field = readText(line.value(key));
    for (const auto &[key, field] : runFlags)
        record.*field = readFlag(line.value(key));
    for (const auto &[key, field] : enrollmentTexts)
        record.*field = line.value(key).toString();
    record.server = readText(line.value(serverKey));

    // Whatever the fields would not give back as it stands is kept as it stands.
    const QJsonObject written = fieldsJson(record);
    for (auto it = line.constBegin(); it != line.constEnd(); ++it) {
        if (written.value(it.key()) != it.value())
            record.unknown.insert(it.key(), it.value());
    }
    for (const QString &key : written.keys()) {
        if (!line.contains(key))
            record.absent << key;
    }
    return record;
}

QJsonObject Record::toJson() const
{
    QJsonObject line = fieldsJson(*this);
    for (const QString &key : absent)
        line.remove(key);
    for (auto it = unknown.constBegin(); it != unknown.constEnd(); ++it)
        line.insert(it.key(), it.value());
    return line;
}

QJsonObject Record::summaryJson() const
{
    QJsonObject summary{{screenKey, screen}, {stepsKey, stepsJson(steps)}, {logKey, log}};
    outcome.writeTo(summary);
    return summary;
}

} // namespace History
