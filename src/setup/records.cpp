#include "setup/records.h"

QString stepStateName(StepState state)
{
    switch (state) {
    case StepState::pending: return QStringLiteral("pending");
    case StepState::running: return QStringLiteral("running");
    case StepState::done: return QStringLiteral("done");
    case StepState::warning: return QStringLiteral("warning");
    case StepState::failed: return QStringLiteral("failed");
    }
    return {};
}

namespace ApkSources {

QList<ApkSource> all() { return {ApkSource::published, ApkSource::localFile}; }

QString text(ApkSource source)
{
    return source == ApkSource::published ? QStringLiteral("Latest published")
                                          : QStringLiteral("Local APK file");
}

std::optional<ApkSource> fromText(const QString &text)
{
    for (ApkSource source : all()) {
        if (ApkSources::text(source) == text)
            return source;
    }
    return std::nullopt;
}

} // namespace ApkSources

namespace Steps {

QStringList titles()
{
    return {
        QStringLiteral("Pair with the screen"),
        QStringLiteral("Connect"),
        QStringLiteral("Check the screen"),
        QStringLiteral("Get the Tessary app"),
        QStringLiteral("Install Tessary"),
        QStringLiteral("Make Tessary the device owner"),
        QStringLiteral("Turn off the Play Protect install prompt"),
        QStringLiteral("Verify"),
        QStringLiteral("Start Tessary"),
    };
}

QList<Step> fresh()
{
    QList<Step> steps;
    for (const QString &title : titles())
        steps << Step{QUuid::createUuid(), title, StepState::pending, QString()};
    return steps;
}

} // namespace Steps
