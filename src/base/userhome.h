#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Every file the tool keeps (preferences, the history, the APK cache) lies in folders derived
// from the home folder, which Qt takes from HOME. Unset or empty, HOME would put them at the
// root of the file system ("/.local/share/TessarySetup"): the account's own home from the
// password database stands in for it, and without one the front ends refuse to start.
namespace UserHome {

// The home folder: HOME when it is set and not empty, else the account's home; nothing when
// neither names one.
std::optional<QString> choose(const QByteArray &homeVariable, const std::optional<QString> &accountHome);

// This account's home folder from the password database (POSIX); nothing where there is none
// or on other systems.
std::optional<QString> accountHome();

// Makes HOME name the home folder for everything that derives a folder from it, in this
// process and its adb children. Call once at start-up, before any other thread runs. On
// systems that do not take the home from HOME it does nothing.
void settle();

// Why settle() found no home folder (Messages::noHomeFolder()); nothing once it did.
std::optional<QString> problem();

} // namespace UserHome
