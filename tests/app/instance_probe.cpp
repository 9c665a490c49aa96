// A second copy of the program for the single-instance test: exits 0 when it
// is the only copy, 3 when another copy holds the guard.
#include "app/single_instance.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
    return guard.claim() ? 0 : 3;
}
