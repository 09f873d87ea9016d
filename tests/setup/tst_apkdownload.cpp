#include <QTest>

class Placeholder_apkdownload : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(Placeholder_apkdownload)
#include "tst_apkdownload.moc"
