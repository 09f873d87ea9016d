#pragma once

#include "run/step.h"

#include <QList>
#include <QStringList>

namespace Steps {
enum Position {
    pair = 0,
    connect = 1,
    check = 2,
    getApp = 3,
    install = 4,
    deviceOwner = 5,
    playProtect = 6,
    verify = 7,
    start = 8,
};
// The nine titles, in order.
QStringList titles();
// The nine steps of a new run: new ids, all pending, no details.
QList<Step> fresh();
} // namespace Steps
