// A second station for the tests: stores COUNT pictures for ENTRY in the
// database named on the command line, as the window stores them.
//   tervona_store_probe DATABASE ENTRY COUNT
#include "image_files.h"
#include "scanned_image_store.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(qRgb(240, 240, 230));
    const QByteArray jpeg = imagefiles::jpegBytes(page);
    try {
        fb::Database db;
        fb::ConnectionParams params;
        params.database = QString::fromLocal8Bit(argv[1]);
        db.open(params);
        ScannedImageStore store(db);
        const int entry = QByteArray(argv[2]).toInt();
        const int count = QByteArray(argv[3]).toInt();
        for (int i = 0; i < count; ++i)
            store.store(entry, jpeg);
    } catch (const fb::Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
