#include "base/outcome.h"

QString Outcome::kindName(Kind kind)
{
    switch (kind) {
    case Kind::succeeded: return QStringLiteral("succeeded");
    case Kind::failed: return QStringLiteral("failed");
    case Kind::cancelled: return QStringLiteral("cancelled");
    }
    return {};
}

std::optional<Outcome::Kind> Outcome::kindFromName(const QString &name)
{
    for (Kind kind : {Kind::succeeded, Kind::failed, Kind::cancelled}) {
        if (name == kindName(kind))
            return kind;
    }
    return std::nullopt;
}

void Outcome::writeTo(QJsonObject &record) const
{
    record.insert(QStringLiteral("success"), succeeded());
    record.insert(QStringLiteral("outcome"), kindName(kind));
    record.insert(QStringLiteral("reason"), Reasons::code(reason));
    record.insert(QStringLiteral("message"), message);
}

std::optional<Outcome> Outcome::readFrom(const QJsonObject &record)
{
    const std::optional<Kind> kind = kindFromName(record.value(QStringLiteral("outcome")).toString());
    if (!kind)
        return std::nullopt;
    // A reason word this version does not know (written by a newer one) reads as none: the kind
    // still decides.
    const Reason reason = Reasons::fromCode(record.value(QStringLiteral("reason")).toString()).value_or(Reason::none);
    return Outcome{*kind, reason, record.value(QStringLiteral("message")).toString()};
}
