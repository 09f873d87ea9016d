#pragma once

#include "settings/preferences.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <optional>

// Which adb the tool runs: the operator's own while it is an executable file, else the first
// executable of the usual places. The window's two choosers (no adb found, preferences) and
// the model share this one.
class AdbChoice : public QObject
{
    Q_OBJECT
public:
    // `preferences` outlives the choice: it holds the operator's own adb.
    AdbChoice(Preferences *preferences, QStringList candidates, QObject *parent = nullptr);

    const std::optional<QString> &path() const { return m_path; }
    // The operator's own adb: refused with the reason unless it is an executable file that
    // answers `adb version` as adb does; otherwise kept and looked at first from now on.
    // Returns the refusal, empty on success.
    QCoro::Task<QString> choose(QString filePath);
    // Forgets the operator's own adb: the first one found in the usual places is used again.
    void useFound();

Q_SIGNALS:
    void pathChanged();

private:
    void find();

    Preferences *m_preferences;
    QStringList m_candidates;
    std::optional<QString> m_path;
};
