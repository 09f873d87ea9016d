#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where the APK to install comes from. The text is both the display text and the identity.
enum class ApkSource { published, localFile };

namespace ApkSources {
QList<ApkSource> all();
QString text(ApkSource source);
// What the window shows for `source`, in the operator's language; the stored text stays text().
QString label(ApkSource source);
// Exactly "Latest published" or "Local APK file"; any other text (other case included) is nothing.
std::optional<ApkSource> fromText(const QString &text);
} // namespace ApkSources
