#include <QTest>

class Placeholder_ownerchecks : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_ownerchecks)
#include "tst_ownerchecks.moc"
