/*
 * Builds the dialogs in which the clerk sets up cropping, resizing, conversion, printing and the
 * scanner. Each constructor creates and presets the widgets, and choice() or chosen() reads their
 * state at the moment of the call into a plain value for the caller. List positions and button ids
 * are cast straight to enum values, so the captions and the enums have to change together.
 * PrintTarget uses no widgets: it turns a print choice into a rectangle in the page's dots.
 */
#include "scan_dialogs.h"

#include "ui/form_pieces.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range is set before the value because a spin box cuts a value to the range in force, at
// first 0 to 99: a width of 2480 would become 99.
QSpinBox *numberBox(int minimum, int maximum, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// Appends the buttons to the layout, so constructors call it after their other widgets to keep the
// row at the bottom.
void addOkExit(QDialog *dialog, QVBoxLayout *layout)
{
    QPushButton *ok = nullptr;
    QPushButton *exit = nullptr;
    layout->addLayout(OkExitRow(ok, exit, QStringLiteral("Добре"), dialog));
    exit->setText(QStringLiteral("Изход"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(exit, &QPushButton::clicked, dialog, &QDialog::reject);
}

// In the order of imagekinds::Kind: the position in the combo box is cast to the kind and back.
const char *const kKindCaptions[] = {"Черно-бяло", "16 нюанса на сивото", "256 нюанса на сивото",
                                     "16 цвята", "256 цвята", "Пълноцветно"};

} // namespace

// The dialog is not given the picture, so the limits here are not tied to its size.
TfrmCropF::TfrmCropF(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Изрязване"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edLeft = numberBox(0, 1000000, 0, this);
    edTop = numberBox(0, 1000000, 0, this);
    edRight = numberBox(0, 1000000, 0, this);
    edBottom = numberBox(0, 1000000, 0, this);
    form->addRow(QStringLiteral("&Ляво"), edLeft);
    form->addRow(QStringLiteral("&Горе"), edTop);
    form->addRow(QStringLiteral("&Дясно"), edRight);
    form->addRow(QStringLiteral("&Долу"), edBottom);
    layout->addLayout(form);
    addOkExit(this, layout);
}

CropChoice TfrmCropF::choice() const
{
    // Filled by position: left, top, right, bottom, as CropChoice expects them.
    return {edLeft->value(), edTop->value(), edRight->value(), edBottom->value()};
}

TfrmResizeF::TfrmResizeF(const QImage &image, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Промяна на размера"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The picture's own size is offered, cut to the range: a side of 0 shows as 1, one above 30000
    // as 30000.
    edWidth = numberBox(1, 30000, image.width(), this);
    edHeight = numberBox(1, 30000, image.height(), this);
    chkInterpolated = new QCheckBox(QStringLiteral("С &интерполация"), this);
    cbFilter = new QComboBox(this);
    // choice() casts the position to transforms::Filter, so a caption moved here would select
    // another filter.
    cbFilter->addItems({QStringLiteral("Триъгълен"), QStringLiteral("Ермит"), QStringLiteral("Камбана"),
                        QStringLiteral("Б-сплайн"), QStringLiteral("Ланцош (3)"), QStringLiteral("Мичъл")});
    cbDestination = new QComboBox(this);
    for (const char *caption : kKindCaptions)
        cbDestination->addItem(QString::fromUtf8(caption));
    cbDestination->setCurrentIndex(int(imagekinds::kindOf(image)));
    form->addRow(QStringLiteral("&Ширина"), edWidth);
    form->addRow(QStringLiteral("&Височина"), edHeight);
    form->addRow(chkInterpolated);
    form->addRow(QStringLiteral("&Филтър"), cbFilter);
    form->addRow(QStringLiteral("Получен &формат"), cbDestination);
    layout->addLayout(form);
    addOkExit(this, layout);
    const auto follow = [this] {
        cbFilter->setEnabled(chkInterpolated->isChecked());
        cbDestination->setEnabled(chkInterpolated->isChecked());
    };
    connect(chkInterpolated, &QCheckBox::toggled, this, follow);
    // Connecting does not emit toggled, so the first state, with both boxes disabled, has to be
    // set by hand.
    follow();
}

ResizeChoice TfrmResizeF::choice() const
{
    ResizeChoice c;
    c.width = edWidth->value();
    c.height = edHeight->value();
    // Without interpolation c.filter keeps the value ResizeChoice starts with; the filter shown in
    // the disabled box is not used.
    if (chkInterpolated->isChecked())
        c.filter = transforms::Filter(cbFilter->currentIndex());
    c.kind = imagekinds::Kind(cbDestination->currentIndex());
    return c;
}

TfrmFormatF::TfrmFormatF(const QImage &image, QWidget *parent)
    : QDialog(parent)
    , m_kinds(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Смяна на формата"));
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *kinds = new QVBoxLayout(box);
    const char *const captions[] = {"&Черно-бяло", "16 &нюанса на сивото", "256 н&юанса на сивото",
                                    "16 &цвята", "256 ц&вята", "&Пълноцветно"};
    const int own = int(imagekinds::kindOf(image));
    // The button ids 0 to 5 are the Kind values. The kind the picture already has cannot be
    // picked, and no button is checked at the start.
    for (int i = 0; i < 6; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(captions[i]), box);
        radio->setEnabled(i != own);
        m_kinds->addButton(radio, i);
        kinds->addWidget(radio);
    }
    layout->addWidget(box);
    chkQuantize = new QCheckBox(QStringLiteral("&Квантуване"), this);
    chkDither = new QCheckBox(QStringLiteral("&Разсейване на грешката (Флойд–Стайнбърг)"), this);
    layout->addWidget(chkQuantize);
    layout->addWidget(chkDither);
    addOkExit(this, layout);
}

FormatChoice TfrmFormatF::choice() const
{
    FormatChoice c;
    const int id = m_kinds->checkedId();
    // checkedId() is -1 while nothing is picked; 5 then stands for Kind::TrueColor.
    c.kind = imagekinds::Kind(id < 0 ? 5 : id);
    c.quantize = chkQuantize->isChecked();
    c.dither = chkDither->isChecked();
    return c;
}

TfrmPrintOptionsF::TfrmPrintOptionsF(QWidget *parent)
    : QDialog(parent)
    , m_modes(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Настройки за печат"));
    auto *layout = new QVBoxLayout(this);
    const std::pair<const char *, PrintMode> modes[] = {
        {"&Цяла страница (запазени пропорции)", PrintMode::FullPage},
        {"&Истински размер (по разделителната способност)", PrintMode::ActualSize},
        {"&Разтегнато по страницата (без пропорции)", PrintMode::Stretch},
        {"Зададена &ширина (запазени пропорции)", PrintMode::SpecificWidth},
        {"Зададена &височина (запазени пропорции)", PrintMode::SpecificHeight},
        {"Зададени ширина и в&исочина (без пропорции)", PrintMode::SpecificBoth}};
    // The id is the mode's own value, not its row, so the rows can be reordered without changing
    // what choice() returns.
    for (const auto &[caption, mode] : modes) {
        auto *radio = new QRadioButton(QString::fromUtf8(caption), this);
        m_modes->addButton(radio, int(mode));
        layout->addWidget(radio);
    }
    // Some button has to be checked from the start, since modeChanged and choice() cast the
    // checked id without testing for -1.
    m_modes->button(int(PrintMode::FullPage))->setChecked(true);
    auto *form = new QFormLayout;
    edWidth = numberBox(1, 24, 5, this);
    edHeight = numberBox(1, 24, 3, this);
    form->addRow(QStringLiteral("Ширина (инча)"), edWidth);
    form->addRow(QStringLiteral("Височина (инча)"), edHeight);
    layout->addLayout(form);
    addOkExit(this, layout);
    // A change of mode toggles two buttons and so can call this twice; modeChanged works from the
    // checked button alone, so repeating it does no harm.
    connect(m_modes, &QButtonGroup::idToggled, this, [this] { modeChanged(); });
    modeChanged();
}

// Only the measures the mode uses can be edited. With a single one given, PrintTarget works out
// the other from the picture's proportions.
void TfrmPrintOptionsF::modeChanged()
{
    const auto mode = PrintMode(m_modes->checkedId());
    edWidth->setEnabled(mode == PrintMode::SpecificWidth || mode == PrintMode::SpecificBoth);
    edHeight->setEnabled(mode == PrintMode::SpecificHeight || mode == PrintMode::SpecificBoth);
}

PrintChoice TfrmPrintOptionsF::choice() const
{
    // Both measures are returned in every mode; PrintTarget ignores those the mode does not need.
    return {PrintMode(m_modes->checkedId()), edWidth->value(), edHeight->value()};
}

TfrmScannerChoiceF::TfrmScannerChoiceF(const QStringList &titles, int current, QWidget *parent)
    : QDialog(parent)
    , lstDevices(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Избор на скенер"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Скенери на този компютър:"), this));
    lstDevices->addItems(titles);
    // A negative `current`, meaning no earlier choice, selects the first device. With no titles
    // there is no row to select and chosen() gives -1.
    lstDevices->setCurrentRow(std::max(current, 0));
    layout->addWidget(lstDevices);
    addOkExit(this, layout);
    connect(lstDevices, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TfrmScannerChoiceF::chosen() const
{
    return lstDevices->currentRow();
}

// Sizes are worked out in the page's dots, with separate resolutions across and down, as a
// printer's may differ. A picture without pixels gives an empty rectangle, which also keeps the
// divisions by w and h below from dividing by zero.
QRectF PrintTarget(const PrintChoice &choice, const QSize &imagePixels, double imageDpiX, double imageDpiY,
                   const QRect &page, double pageDpiX, double pageDpiY)
{
    const double w = imagePixels.width();
    const double h = imagePixels.height();
    if (w <= 0 || h <= 0)
        return {};
    QSizeF size;
    switch (choice.mode) {
    case PrintMode::ActualSize:
        // Pixels become inches, then page dots: 2480 pixels at 300 dpi on a 600 dpi page are 4960
        // dots. A picture of unknown resolution counts as 96 dpi.
        size = QSizeF(w / (imageDpiX > 0 ? imageDpiX : 96.0) * pageDpiX, h / (imageDpiY > 0 ? imageDpiY : 96.0) * pageDpiY);
        break;
    case PrintMode::FullPage:
        // The largest size that fits with the pixel proportions kept: 1000 x 2000 on a page of
        // 4800 x 6000 becomes 3000 x 6000.
        size = QSizeF(w, h).scaled(QSizeF(page.size()), Qt::KeepAspectRatio);
        break;
    case PrintMode::SpecificWidth:
        // The last factor corrects for unequal page resolutions. At 5 inches, 600 x 300 dpi and a
        // picture of 1000 x 2000, the width is 3000 dots and the height 3000 * 2 * 300 / 600 =
        // 3000, which is 10 inches.
        size = QSizeF(choice.widthInches * pageDpiX, choice.widthInches * pageDpiX * h / w * pageDpiY / pageDpiX);
        break;
    case PrintMode::SpecificHeight:
        // The same the other way round: 3 inches at 300 dpi down are 900 dots, and that picture's
        // width is 900 / 2 * 600 / 300 = 900 dots, or 1.5 inches.
        size = QSizeF(choice.heightInches * pageDpiY * w / h * pageDpiX / pageDpiY, choice.heightInches * pageDpiY);
        break;
    case PrintMode::SpecificBoth:
        size = QSizeF(choice.widthInches * pageDpiX, choice.heightInches * pageDpiY);
        break;
    case PrintMode::Stretch:
        size = QSizeF(page.size());
        break;
    }
    // Placed at the page's top left corner, not centred. Except for FullPage and Stretch the size
    // is not held to the page and may reach beyond it.
    return QRectF(page.topLeft(), size);
}
