// make_test_apk OUT.apk [SIZE_MB]
//
// Writes a Tessary test build that a run reads, verifies and installs (package
// com.tessary.app, its admin receiver, signed by scheme v2 with a key made for the
// occasion), SIZE_MB megabytes large (about 0 by default): the benchmarks' scripts install
// it, since every run now reads the APK before anything is installed.

#include "support/testapks.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: make_test_apk OUT.apk [SIZE_MB]\n");
        return 2;
    }
    TestApks::Build build;
    if (arguments.size() == 3)
        build.padding = arguments[2].toLongLong() << 20;
    if (!TestApks::write(arguments[1], build)) {
        std::fprintf(stderr, "make_test_apk: could not write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
