#include "enroll/enrollmentoptions.h"

#include "enroll/enrollmentmessages.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

QString EnrollmentOptions::deskLocale()
{
    const QString name = QLocale::system().name();
    return localeProblem(name) ? QString() : name;
}

QString EnrollmentOptions::deskTimeZone()
{
    const QString id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // "UTC" from a system without a zone database is no choice the operator made.
    return timeZoneProblem(id) ? QString() : id;
}

std::optional<QString> EnrollmentOptions::localeProblem(const QString &locale)
{
    // Android builds a java.util.Locale from "language_COUNTRY".
    static const QRegularExpression form(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    if (locale.isEmpty() || form.match(locale).hasMatch())
        return std::nullopt;
    return EnrollmentMessages::badLocale();
}

std::optional<QString> EnrollmentOptions::timeZoneProblem(const QString &timeZone)
{
    if (timeZone.isEmpty())
        return std::nullopt;
    // An IANA name the screen's zone database has too: "Area/City" or one of the plain ones
    // such as UTC. Offsets like "UTC+01:00" are Qt's own and no Android zone.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_+\\-]*(/[A-Za-z0-9_+\\-]+)*$"));
    if (!form.match(timeZone).hasMatch() || !QTimeZone::isTimeZoneIdAvailable(timeZone.toUtf8()))
        return EnrollmentMessages::badTimeZone();
    return std::nullopt;
}

std::optional<QJsonObject> EnrollmentOptions::adminExtrasFromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QString(EnrollmentMessages::extrasNotJson).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = EnrollmentMessages::extrasNotObject;
        return std::nullopt;
    }
    return document.object();
}
