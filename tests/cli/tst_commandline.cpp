#include <QTest>

class Placeholder_commandline : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_commandline)
#include "tst_commandline.moc"
