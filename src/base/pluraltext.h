#pragma once

#include <QString>

// Without a translation loaded, tr("%n screen(s)", nullptr, n) comes back as it is: English
// then takes its form from the "(s)".
namespace PluralText {

inline QString english(QString text, int n)
{
    return text.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace PluralText
