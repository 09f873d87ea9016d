#pragma once

#include "base/reason.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// How a piece of work ended, in the one shape that goes from a run to the window, the history
// and the command line's report: its kind, why (Reason), and the operator's message. Readers
// decide on the kind and the reason, never on the message.
struct Outcome
{
    enum class Kind { succeeded, failed, cancelled };

    Kind kind = Kind::succeeded;
    Reason reason = Reason::none;
    QString message;

    static Outcome success(QString message = {}) { return {Kind::succeeded, Reason::none, std::move(message)}; }
    // A failure for Reason::cancelled is a cancel.
    static Outcome failure(Reason reason, QString message)
    {
        return {reason == Reason::cancelled ? Kind::cancelled : Kind::failed, reason, std::move(message)};
    }

    bool succeeded() const { return kind == Kind::succeeded; }
    bool cancelled() const { return kind == Kind::cancelled; }

    // "succeeded", "failed", "cancelled": the words files and scripts read.
    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(const QString &name);

    // The outcome as a record holds it: "success" (for readers older than "outcome"),
    // "outcome", "reason" and "message".
    void writeTo(QJsonObject &record) const;
    // The outcome a record holds; nothing when it has no "outcome" word (a line written before
    // outcomes were stored).
    static std::optional<Outcome> readFrom(const QJsonObject &record);

    friend bool operator==(const Outcome &, const Outcome &) = default;
};
