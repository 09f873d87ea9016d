#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The Halvex server address as the operator types it (the window's field, --server): one rule
// for every front end, and one way to quote it without its password.
namespace ServerAddress {

// The typed text as the fetcher takes it: spaces and tabs (not line breaks) trimmed from both
// ends, then every "/" from both ends.
QString base(const QString &typed);

// What is wrong with a typed server address, in one sentence for the operator; nothing when it
// will do. It must be an http or https URL with a host, and without a query ("?…") or a fragment
// ("#…"): the version endpoint's path and query are appended to it, and would land inside them.
std::optional<QString> problem(const QString &typed);

// The typed text with the password of its user part masked ("http://operator:***@host"), valid
// URL or not: what every usage error, message and log line quotes.
QString withoutPassword(const QString &typed);

// A URL as it may be shown: no password.
QString shown(const QUrl &url);

} // namespace ServerAddress
