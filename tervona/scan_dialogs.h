#pragma once

#include "image_kinds.h"
#include "transforms.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;
class QSpinBox;

// The rectangle typed in "Crop": left, top, right, bottom.
struct CropChoice
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ResizeChoice
{
    int width = 0;
    int height = 0;
    std::optional<transforms::Filter> filter; // empty: not interpolated
    imagekinds::Kind kind = imagekinds::Kind::TrueColor;
};

struct FormatChoice
{
    imagekinds::Kind kind = imagekinds::Kind::TrueColor;
    bool quantize = false;
    bool dither = false;
};

// How a picture is laid on the printed page; the numbers are the print modes.
enum class PrintMode { ActualSize = 0, FullPage = 1, SpecificWidth = 2, SpecificHeight = 3, SpecificBoth = 4, Stretch = 5 };

struct PrintChoice
{
    PrintMode mode = PrintMode::FullPage;
    int widthInches = 5;
    int heightInches = 3;
};

// "Crop": four whole numbers, each 0 at first.
class TfrmCropF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCropF(QWidget *parent = nullptr);
    CropChoice choice() const;

private:
    QSpinBox *edLeft, *edTop, *edRight, *edBottom;
};

// "Resize": the new size, and with interpolation its filter and the kind of the result.
class TfrmResizeF : public QDialog
{
    Q_OBJECT
public:
    TfrmResizeF(const QImage &image, QWidget *parent = nullptr);
    ResizeChoice choice() const;

    QSpinBox *edWidth, *edHeight;
    QCheckBox *chkInterpolated;
    QComboBox *cbFilter, *cbDestination;
};

// "Format Conversion": the kind to convert to, the picture's own one disabled.
class TfrmFormatF : public QDialog
{
    Q_OBJECT
public:
    TfrmFormatF(const QImage &image, QWidget *parent = nullptr);
    FormatChoice choice() const;

private:
    QButtonGroup *m_kinds;
    QCheckBox *chkQuantize, *chkDither;
};

// "Print Options".
class TfrmPrintOptionsF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintOptionsF(QWidget *parent = nullptr);
    PrintChoice choice() const;

private:
    void modeChanged();
    QButtonGroup *m_modes;
    QSpinBox *edWidth, *edHeight;
};

// The scanner chosen among the devices SANE sees.
class TfrmScannerChoiceF : public QDialog
{
    Q_OBJECT
public:
    TfrmScannerChoiceF(const QStringList &titles, int current, QWidget *parent = nullptr);
    int chosen() const;

private:
    QListWidget *lstDevices;
};

// Where the picture goes on a page of this size (device pixels at `pageDpi`).
QRectF PrintTarget(const PrintChoice &choice, const QSize &imagePixels, double imageDpiX, double imageDpiY,
                   const QRect &page, double pageDpiX, double pageDpiY);
