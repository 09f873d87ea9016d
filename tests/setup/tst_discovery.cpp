#include <QTest>

class Placeholder_discovery : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_discovery)
#include "tst_discovery.moc"
