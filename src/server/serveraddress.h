#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The Halvex server address as the operator types it, "http://operator:S3cretPw@host:8080/base"
// (the window's field, --server): one rule for every front end, and one way to quote it;
// taken apart as text: what is kept in the settings and shown is the address without its
// password, and the password goes to the secret store. Text, not QUrl, so that the rest of
// the address stays exactly as typed.
namespace ServerAddress {

// The password of the address, percent-decoded; empty when it has none.
QString password(const QString &address);
// The address without ":password" in its user part ("http://operator@host:8080/base"); an
// address without a password comes back unchanged.
QString withoutPassword(const QString &address);
// The address (its own password dropped) with `password` put after its user name; with an
// empty password, the address without one.
QString withPassword(const QString &address, const QString &password);
// Whether the address names a user: only then may a password belong to it.
bool hasUserName(const QString &address);
// What a password is kept under in the secret store: scheme, user, host and port, so that
// the password of one server is never sent to another. Empty for an address without a user.
QString secretKey(const QString &address);

// The typed text as the fetcher takes it: spaces and tabs (not line breaks) trimmed from both
// ends, then every "/" from both ends.
QString base(const QString &typed);

// What is wrong with a typed server address, in one sentence for the operator; nothing when it
// will do. It must be an http or https URL with a host, and without a query ("?…") or a fragment
// ("#…"): the version endpoint's path and query are appended to it, and would land inside them.
std::optional<QString> problem(const QString &typed);

// The typed text with the password of its user part masked ("http://operator:***@host"), valid
// URL or not: what every usage error, message and log line quotes.
QString masked(const QString &typed);

// A URL as it may be shown: no password.
QString shown(const QUrl &url);

} // namespace ServerAddress
