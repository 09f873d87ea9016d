#pragma once

#include <QFile>
#include <QString>
#include <QTest>

// The text of a captured output kept as a file under tests/, byte for byte (no line-ending
// translation). PATH is relative to tests/ ("run/data/..."): QFINDTESTDATA finds it there
// through the test target's source folder, whatever folder the test runs from.
#define FIXTURE_TEXT(path) Fixtures::text(QFINDTESTDATA(path), path)

namespace Fixtures {

// A missing file stops the test program: an empty text would let the rows that expect
// nothing pass.
inline QString text(const QString &found, const char *path)
{
    QFile file(found);
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly))
        qFatal("test data %s not found under tests/", path);
    return QString::fromUtf8(file.readAll());
}

} // namespace Fixtures
