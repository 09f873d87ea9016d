#include "setup/records.h"

#include <QCoreApplication>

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

QString label(ApkSource source)
{
    return source == ApkSource::published ? QCoreApplication::translate("ApkSources", "Latest published")
                                          : QCoreApplication::translate("ApkSources", "Local APK file");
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
        QCoreApplication::translate("Steps", "Pair with the screen"),
        QCoreApplication::translate("Steps", "Connect"),
        QCoreApplication::translate("Steps", "Check the screen"),
        QCoreApplication::translate("Steps", "Get the Tessary app"),
        QCoreApplication::translate("Steps", "Install Tessary"),
        QCoreApplication::translate("Steps", "Make Tessary the device owner"),
        QCoreApplication::translate("Steps", "Turn off the Play Protect install prompt"),
        QCoreApplication::translate("Steps", "Verify"),
        QCoreApplication::translate("Steps", "Start Tessary"),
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
