#include <QTest>

class Placeholder_qrpairing : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_qrpairing)
#include "tst_qrpairing.moc"
