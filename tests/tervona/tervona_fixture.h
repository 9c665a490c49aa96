#pragma once

#include "frm_scan.h"
#include "support/datam_fixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

// A picture with something on it: a colour gradient with a dark box.
inline QImage colourPicture(int width = 120, int height = 80)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    QPainter(&image).fillRect(10, 10, 20, 15, Qt::black);
    return image;
}

// A black and white page: white with black text lines.
inline QImage monoPage(int width = 200, int height = 280)
{
    QImage page(width, height, QImage::Format_Mono);
    page.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    page.fill(1);
    for (int y = 20; y < height - 20; y += 12)
        for (int x = 15; x < width - 15; ++x)
            if ((x / 7) % 4 != 3)
                page.setPixel(x, y, 0);
    return page;
}

// The SANE configuration of the tests alone: the "test" backend and nothing
// else, so that no real scanner or network search takes part. SANE reads the
// folder's name once a process, the list of backends at each start; so one
// folder serves the whole binary and each test writes the list it needs.
class SaneTestConfig
{
public:
    explicit SaneTestConfig(bool withTestBackend = true)
    {
        static QTemporaryDir dir;
        static const bool named = [] {
            qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
            return true;
        }();
        Q_UNUSED(named);
        QFile dll(dir.filePath(QStringLiteral("dll.conf")));
        dll.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (withTestBackend)
            dll.write("test\n");
        // The backend's settings: without a file of its own it scans a page of one pixel.
        QFile test(dir.filePath(QStringLiteral("test.conf")));
        test.open(QIODevice::WriteOnly | QIODevice::Truncate);
        test.write("number_of_devices 2\nmode Gray\ndepth 8\nhand-scanner false\nthree-pass false\n"
                   "three-pass-order RGB\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
                   "resolution 50.0\ntest-picture \"Grid\"\ninvert-endianess false\nread-limit false\n"
                   "read-limit-size 1\nread-delay false\nread-delay-duration 1000\nread-status-code \"Default\"\n"
                   "fuzzy-parameters false\nppl-loss 0\nnon-blocking false\nselect-fd false\n"
                   "enable-test-options false\ngeometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
                   "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
    }
};

// The window on a fresh database with one issued document (id 11).
class TervonaTest : public DataModuleTest
{
protected:
    TervonaTest() : DataModuleTest(QStringLiteral("tervona")) {}

    void SetUp() override
    {
        DataModuleTest::SetUp();
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocStatus) values(11,0,'11',2025,0,0)"));
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,ny,HasSrok,DocStatus) values(12,0,'12',2025,0,0)"));
    }

    std::unique_ptr<TfrmScanF> window(int entryId = kEntry)
    {
        auto w = std::make_unique<TfrmScanF>(datam->db, entryId);
        w->show();
        return w;
    }

    QString file(const QString &name) const { return files.filePath(name); }

    static constexpr int kEntry = 11;
    QTemporaryDir files;
};
