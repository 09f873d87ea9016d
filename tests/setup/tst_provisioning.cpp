#include <QTest>

class Placeholder_provisioning : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_provisioning)
#include "tst_provisioning.moc"
