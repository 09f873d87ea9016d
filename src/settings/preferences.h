#pragma once

#include "server/apksource.h"

#include <QString>

#include <optional>

// The operator's choices, as a value (QSettings: organisation "Tessary", application
// "TessarySetup"). Loaded once; in the window every setter writes through at once, so two
// windows see the same values. A headless invocation loads them read-only: what it is told
// on its command line is for that invocation, and the window's stored choices stay as they are.
class Preferences
{
public:
    enum class Mode { writeThrough, readOnly };

    static inline const QString serverURLKey = QStringLiteral("serverURL");
    static inline const QString apkSourceKey = QStringLiteral("apkSource");
    static inline const QString localApkPathKey = QStringLiteral("localApkPath");
    static inline const QString adbPathKey = QStringLiteral("adbPath");
    static inline const QString maxParallelRunsKey = QStringLiteral("maxParallelRuns");
    static inline const QString instructionsFoldedKey = QStringLiteral("instructionsFolded");

    static constexpr int defaultMaxParallelRuns = 4;

    static Preferences load(Mode mode = Mode::writeThrough);

    Mode mode() const { return m_mode; }

    // The build-time default until the operator stores one; an empty stored text is kept.
    // What is written leaves out a password in the address (the secret store keeps it); the
    // value here keeps it for this session.
    const QString &serverURL() const { return m_serverURL; }
    void setServerURL(const QString &url);
    // Rewrites the stored address without its password, as an older file may hold it.
    void dropPasswordFromStoredServerURL() const;

    // "Latest published" unless "Local APK file" is stored.
    ApkSource apkSource() const { return m_apkSource; }
    void setApkSource(ApkSource source);

    const std::optional<QString> &localApkPath() const { return m_localApkPath; }
    void setLocalApkPath(const std::optional<QString> &path);

    // The adb the operator chose; looked at before the usual places.
    const std::optional<QString> &adbPath() const { return m_adbPath; }
    void setAdbPath(const std::optional<QString> &path);

    // A server for this session only: nothing is written.
    void useServerURLWithoutStoring(const QString &url) { m_serverURL = url; }

    // No local file and the published build, for this session only: nothing is written.
    void fallBackToPublished()
    {
        m_localApkPath.reset();
        m_apkSource = ApkSource::published;
    }

    // At least 1; anything unreadable falls back to the default.
    int maxParallelRuns() const { return m_maxParallelRuns; }
    void setMaxParallelRuns(int runs);

    // The window's "On each screen, once" box as the operator last left it, folded or not;
    // nothing until they first fold or unfold it.
    const std::optional<bool> &instructionsFolded() const { return m_instructionsFolded; }
    void setInstructionsFolded(bool folded);

private:
    explicit Preferences(Mode mode)
        : m_mode(mode)
    {
    }
    void write(const QString &key, const std::optional<QString> &text) const;

    Mode m_mode;
    QString m_serverURL;
    ApkSource m_apkSource = ApkSource::published;
    std::optional<QString> m_localApkPath;
    std::optional<QString> m_adbPath;
    int m_maxParallelRuns = defaultMaxParallelRuns;
    std::optional<bool> m_instructionsFolded;
};
