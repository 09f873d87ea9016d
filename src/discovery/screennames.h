#pragma once

#include "discovery/screen.h"

#include <QList>
#include <QString>
#include <QStringList>

// How a screen is named wherever the window or a file names it: its row, the right pane's
// title, the questions about it, History, the CSV export and Identify's notification. A stack
// of panels of one model all announce the same label; only their serial (or USB port) tells
// them apart, so a name another screen bears too carries it.
namespace ScreenNames {

// The label a screen announced, on one line; its id when it announced none.
QString label(const Screen &screen);
// What tells the physical screen apart: its serial number, else adb's serial, else its USB
// port ("usb:1-4"); empty when none is known.
QString serialOf(const Screen &screen);
// "Panel S 55 (USB) · R58M000AAAA": the label with what tells the screen apart, when known.
QString withSerial(const Screen &screen);

// One named thing, as History has it too: a label with what may tell it apart.
struct Named
{
    QString label;
    QString serial;
    QString port; // "1-4", without "usb:"
};

// The names of `named` where they are shown together: a label no other entry bears alone; one
// that others with another serial or port bear too, with its serial, or with its port where
// the serial does not tell it apart (or is unknown). Entries of one screen (same label, serial
// and port) count once.
QStringList distinct(const QList<Named> &named);
// `screen`'s name among `screens` (which may hold it).
QString distinct(const Screen &screen, const QList<Screen> &screens);

} // namespace ScreenNames
