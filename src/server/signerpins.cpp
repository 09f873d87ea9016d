#include "server/signerpins.h"

#include "server/serveraddress.h"

#include <QSettings>
#include <QUrl>

namespace {

QSettings settings() { return QSettings(QStringLiteral("Tessary"), QStringLiteral("TessarySetup")); }

QString isoUtc(const QDateTime &time) { return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString(); }

QDateTime fromIso(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

std::optional<SignerPin::Origin> originFromName(const QString &name)
{
    for (SignerPin::Origin origin : {SignerPin::Origin::firstUse, SignerPin::Origin::accepted, SignerPin::Origin::rotated}) {
        if (name == SignerPins::originName(origin))
            return origin;
    }
    return std::nullopt;
}

qsizetype indexOf(const QList<SignerPin> &pins, const QString &server)
{
    for (qsizetype i = 0; i < pins.size(); ++i) {
        if (pins[i].server == server)
            return i;
    }
    return -1;
}

} // namespace

QString SignerPins::serverKey(const QString &serverURL)
{
    const QString text = ServerAddress::withoutPassword(ServerAddress::base(serverURL));
    QUrl url(text);
    if (!url.isValid() || url.host().isEmpty())
        return text;
    if ((url.scheme() == QLatin1String("https") && url.port() == 443)
        || (url.scheme() == QLatin1String("http") && url.port() == 80))
        url.setPort(-1);
    return url.toString(QUrl::RemovePassword | QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
}

QString SignerPins::originName(SignerPin::Origin origin)
{
    switch (origin) {
    case SignerPin::Origin::firstUse: return QStringLiteral("firstUse");
    case SignerPin::Origin::accepted: return QStringLiteral("accepted");
    case SignerPin::Origin::rotated: return QStringLiteral("rotated");
    }
    return {};
}

SignerPins::SignerPins(QObject *parent)
    : QObject(parent)
{
}

QList<SignerPin> SignerPins::all() const
{
    QList<SignerPin> pins;
    QSettings stored = settings();
    // What another process (the command line, another window) wrote meanwhile.
    stored.sync();
    const int count = stored.beginReadArray(settingsKey);
    for (int i = 0; i < count; ++i) {
        stored.setArrayIndex(i);
        SignerPin pin;
        pin.server = stored.value(QStringLiteral("server")).toString();
        pin.sha256 = stored.value(QStringLiteral("sha256")).toString().toLower();
        // A hand-edited or damaged entry trusts nothing.
        if (pin.server.isEmpty() || pin.sha256.size() != 64 || indexOf(pins, pin.server) >= 0)
            continue;
        pin.subject = stored.value(QStringLiteral("subject")).toString();
        pin.since = fromIso(stored.value(QStringLiteral("since")).toString());
        pin.from = stored.value(QStringLiteral("from")).toString();
        pin.version = stored.value(QStringLiteral("version")).toString();
        pin.origin = originFromName(stored.value(QStringLiteral("origin")).toString()).value_or(SignerPin::Origin::firstUse);
        pin.previousSha256 = stored.value(QStringLiteral("previousSha256")).toString();
        const QString refused = stored.value(QStringLiteral("refusedSha256")).toString().toLower();
        if (refused.size() == 64 && refused != pin.sha256) {
            pin.refused = SignerPin::Refused{refused, stored.value(QStringLiteral("refusedSubject")).toString(),
                                             fromIso(stored.value(QStringLiteral("refusedAt")).toString()),
                                             stored.value(QStringLiteral("refusedFrom")).toString(),
                                             stored.value(QStringLiteral("refusedVersion")).toString()};
        }
        pins << pin;
    }
    stored.endArray();
    return pins;
}

void SignerPins::store(const QList<SignerPin> &pins)
{
    QSettings stored = settings();
    stored.remove(settingsKey);
    stored.beginWriteArray(settingsKey, int(pins.size()));
    for (int i = 0; i < pins.size(); ++i) {
        const SignerPin &pin = pins[i];
        stored.setArrayIndex(i);
        stored.setValue(QStringLiteral("server"), pin.server);
        stored.setValue(QStringLiteral("sha256"), pin.sha256);
        stored.setValue(QStringLiteral("subject"), pin.subject);
        stored.setValue(QStringLiteral("since"), isoUtc(pin.since));
        stored.setValue(QStringLiteral("from"), pin.from);
        stored.setValue(QStringLiteral("version"), pin.version);
        stored.setValue(QStringLiteral("origin"), originName(pin.origin));
        stored.setValue(QStringLiteral("previousSha256"), pin.previousSha256);
        if (pin.refused) {
            stored.setValue(QStringLiteral("refusedSha256"), pin.refused->sha256);
            stored.setValue(QStringLiteral("refusedSubject"), pin.refused->subject);
            stored.setValue(QStringLiteral("refusedAt"), isoUtc(pin.refused->at));
            stored.setValue(QStringLiteral("refusedFrom"), pin.refused->from);
            stored.setValue(QStringLiteral("refusedVersion"), pin.refused->version);
        }
    }
    stored.endArray();
    stored.sync();
    Q_EMIT changed();
}

std::optional<SignerPin> SignerPins::find(const QString &serverURL) const
{
    const QList<SignerPin> pins = all();
    const qsizetype at = indexOf(pins, serverKey(serverURL));
    return at >= 0 ? std::optional(pins[at]) : std::nullopt;
}

bool SignerPins::trustFirst(SignerPin pin)
{
    pin.server = serverKey(pin.server);
    QList<SignerPin> pins = all();
    if (indexOf(pins, pin.server) >= 0)
        return false;
    pin.origin = SignerPin::Origin::firstUse;
    pins << pin;
    store(pins);
    return true;
}

void SignerPins::rotate(SignerPin pin)
{
    pin.server = serverKey(pin.server);
    pin.origin = SignerPin::Origin::rotated;
    QList<SignerPin> pins = all();
    const qsizetype at = indexOf(pins, pin.server);
    if (at >= 0) {
        pin.previousSha256 = pins[at].sha256;
        pins[at] = pin;
    } else {
        pins << pin;
    }
    store(pins);
}

void SignerPins::accept(const QString &serverURL, const QString &sha256)
{
    const QString server = serverKey(serverURL);
    QList<SignerPin> pins = all();
    const qsizetype at = indexOf(pins, server);
    SignerPin pin;
    pin.server = server;
    pin.sha256 = sha256.toLower();
    pin.since = QDateTime::currentDateTimeUtc();
    pin.origin = SignerPin::Origin::accepted;
    if (at >= 0) {
        const SignerPin &old = pins[at];
        if (old.sha256 == pin.sha256 && !old.refused)
            return;
        if (old.sha256 == pin.sha256) {
            // The trusted key again: only the refused build is let go.
            pins[at].refused.reset();
            store(pins);
            return;
        }
        pin.previousSha256 = old.sha256;
        if (old.refused && old.refused->sha256 == pin.sha256) {
            pin.subject = old.refused->subject;
            pin.from = old.refused->from;
            pin.version = old.refused->version;
        }
        pins[at] = pin;
    } else {
        pins << pin;
    }
    store(pins);
}

void SignerPins::forget(const QString &serverURL)
{
    QList<SignerPin> pins = all();
    const qsizetype at = indexOf(pins, serverKey(serverURL));
    if (at < 0)
        return;
    pins.removeAt(at);
    store(pins);
}

void SignerPins::noteRefused(const QString &serverURL, const SignerPin::Refused &refused)
{
    QList<SignerPin> pins = all();
    const qsizetype at = indexOf(pins, serverKey(serverURL));
    if (at < 0 || pins[at].sha256 == refused.sha256)
        return;
    pins[at].refused = refused;
    store(pins);
}
