/*
 * Shows one picture at a time and lets the clerk open, scan, paste, change, print and save it, or
 * store it as JPEG for a register entry. The picture lives in the ImageView; beside it the window
 * keeps where it came from (m_currentFile for a single picture, m_multiPageFile for a file of
 * pages), whether it is unsaved (m_modified) and one earlier picture for undo. Opening, pasting,
 * scanning and closing first pass askSaveIfModified, and each new picture ends in updateActions,
 * which sets what can be used. Image work runs on the window's own thread, with the window
 * disabled meanwhile.
 */
#include "frm_scan.h"

#include "image_files.h"
#include "sane_scanner.h"
#include "tiff_io.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kNotConfigured[] = "На този компютър няма настроен скенер.\nA scanner is not configured on your computer";
const char kWindowTitle[] = "Сканиране на документи";

// Asks only whether an image is offered, without decoding it, since this runs at each clipboard
// change. The clipboard may have no data object at all, hence the null test.
bool clipboardHasImage()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// A fresh object for each use, on the user's own INI file. QSettings cannot be copied; returning
// it like this builds it directly in the caller. A value set on the temporary is written out at
// the latest when it is destroyed.
QSettings scannerSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Koventa"), QStringLiteral("tervona"));
}

} // namespace

// The order of the steps matters: the view must exist before buildActions, which connects to it
// and reads its mouse mode; the actions before the menus and the tool bar that show them; and
// buildToolBar before the status bar is filled, because it also creates edPage and cbZoom.
TfrmScanF::TfrmScanF(fb::Database &db, int entryId, QWidget *parent)
    : QMainWindow(parent)
    , m_store(db)
    , m_entryId(entryId)
{
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    // 1000 x 780 where it fits; on a small screen the whole screen, so the status bar shows.
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    resize(QSize(1000, 780).boundedTo(available));
    // The dialogs are reached through callables held by the window, so they can be replaced
    // without touching the code that asks. Each returns no value when its dialog is not accepted,
    // and the callers then leave the picture alone.
    askCrop = [](QWidget *owner) -> std::optional<CropChoice> {
        TfrmCropF dialog(owner);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.choice()) : std::nullopt;
    };
    askResize = [](QWidget *owner, const QImage &image) -> std::optional<ResizeChoice> {
        TfrmResizeF dialog(image, owner);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.choice()) : std::nullopt;
    };
    askFormat = [](QWidget *owner, const QImage &image) -> std::optional<FormatChoice> {
        TfrmFormatF dialog(image, owner);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.choice()) : std::nullopt;
    };
    askPrintOptions = [](QWidget *owner) -> std::optional<PrintChoice> {
        TfrmPrintOptionsF dialog(owner);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.choice()) : std::nullopt;
    };
    askScanner = [](QWidget *owner, const QStringList &devices, int current) -> std::optional<int> {
        TfrmScannerChoiceF dialog(devices, current, owner);
        return dialog.exec() == QDialog::Accepted ? std::optional(dialog.chosen()) : std::nullopt;
    };
    // The scanner chosen in an earlier session; empty when none was chosen. It is only a
    // preference: actScanClick checks that the device is still present.
    m_device = scannerSettings().value(QStringLiteral("Scanner/Device")).toString();

    view = new ImageView(this);
    setCentralWidget(view);
    buildActions();
    buildMenus();
    buildToolBar();

    lblSize = new QLabel(this);
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setMaximumWidth(200);
    progress->hide();
    // An id of zero or less means that the window was opened without a register entry. The notice
    // explains why storing is disabled; its stretch of 2 against 1 gives it more room than the
    // size label.
    if (m_entryId <= 0) {
        lblNoEntry = new QLabel(QStringLiteral("Без документ от регистъра: записва се само във файл (към документ — "
                                               "със „Скенер“ в регистъра на Ковента)"),
                                this);
        lblNoEntry->setToolTip(QStringLiteral("Към издаден документ изображенията записва Тервона, отворена с "
                                              "„Скенер“ от регистъра на издадените документи в Ковента."));
        statusBar()->addWidget(lblNoEntry, 2);
    }
    statusBar()->addWidget(lblSize, 1);
    statusBar()->addPermanentWidget(progress);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Страница"), this));
    statusBar()->addPermanentWidget(edPage);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Мащаб %"), this));
    statusBar()->addPermanentWidget(cbZoom);

    // The zoom can also change inside the view, and the box follows it, except while the clerk has
    // the cursor in the box: half-typed text would otherwise be overwritten.
    connect(view, &ImageView::zoomChanged, this, [this](double percent) {
        if (!cbZoom->lineEdit()->hasFocus())
            cbZoom->setEditText(QString::number(qRound(percent)));
    });
    connect(view, &ImageView::selected, this, &TfrmScanF::selectionMade);
    // Another program can fill or empty the clipboard at any time, so the paste action is set
    // again at each change.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmScanF::updateActions);
    view->setZoomPercent(100);
    updateActions();
}

// Defined here, where the full QPrinter type is known: destroying the unique_ptr in m_printer
// needs it.
TfrmScanF::~TfrmScanF() = default;

// Creates the printer when it is first needed and then returns the same object, so what is chosen
// in the printer setup still holds when actPrintClick prints.
QPrinter &TfrmScanF::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TfrmScanF::buildActions()
{
    // For slots that take nothing and return nothing. The checked flag of triggered is dropped by
    // the connection.
    const auto make = [this](const QString &text, void (TfrmScanF::*slot)(), const QKeySequence &key = {}) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // For changes that need no question first: fn is copied into the connection and handed to
    // applyTransform at each click, which takes care of undo, progress and the modified mark.
    const auto transform = [this](const QString &text, auto fn) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, [this, fn] { applyTransform(fn); });
        return action;
    };
    using transforms::Progress;

    actOpen = make(QStringLiteral("Отвори"), &TfrmScanF::actOpenClick, QKeySequence(Qt::CTRL | Qt::Key_O));
    actSave = new QAction(QStringLiteral("Запази"), this);
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Called through a lambda because actSaveClick returns a bool, which does not fit the slot
    // type that make accepts. The same holds for saving under a new name.
    connect(actSave, &QAction::triggered, this, [this] { actSaveClick(); });
    actSaveAs = new QAction(QStringLiteral("Запази като..."), this);
    connect(actSaveAs, &QAction::triggered, this, [this] { actSaveAsClick(); });
    actAppendTiff = new QAction(QStringLiteral("Добави към TIFF файл ..."), this);
    // One slot serves both formats, and the flag chooses: true for TIFF, false for DCX.
    connect(actAppendTiff, &QAction::triggered, this, [this] { actAppendClick(true); });
    actAppendDcx = new QAction(QStringLiteral("Добави към DCX файл ..."), this);
    connect(actAppendDcx, &QAction::triggered, this, [this] { actAppendClick(false); });
    actSelectScanner = make(QStringLiteral("Избор на скенер..."), &TfrmScanF::actSelectScannerClick);
    actScan = make(QStringLiteral("Сканиране...."), &TfrmScanF::actScanClick);
    actPrint = make(QStringLiteral("Печат...."), &TfrmScanF::actPrintClick);
    actPrinterSetup = new QAction(QStringLiteral("Настройка на принтер...."), this);
    connect(actPrinterSetup, &QAction::triggered, this, [this] {
        // The printer and its settings, kept for the next "Печат....".
        QPrintDialog dialog(&printer(), this);
        dialog.setWindowTitle(QStringLiteral("Настройка на принтер"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
        dialog.exec();
    });
    actExit = new QAction(QStringLiteral("Изход"), this);
    actExit->setShortcut(QKeySequence(Qt::Key_F4));
    // Goes through close(), so leaving by this action meets the same question in closeEvent as
    // closing the window by its frame.
    connect(actExit, &QAction::triggered, this, &QWidget::close);

    actUndo = make(QStringLiteral("&Върни"), &TfrmScanF::actUndoClick, QKeySequence(Qt::CTRL | Qt::Key_Z));
    actCopy = make(QStringLiteral("&Копирай"), &TfrmScanF::actCopyClick, QKeySequence(Qt::CTRL | Qt::Key_C));
    actPaste = make(QStringLiteral("Нов от пастиране"), &TfrmScanF::actPasteClick, QKeySequence(Qt::CTRL | Qt::Key_V));

    actAntialias = new QAction(QStringLiteral("&Изглаждане на ръбовете"), this);
    actAntialias->setCheckable(true);
    connect(actAntialias, &QAction::toggled, view, &ImageView::setAntialiased);
    actCentered = new QAction(QStringLiteral("Центрирано"), this);
    actCentered->setCheckable(true);
    connect(actCentered, &QAction::toggled, view, &ImageView::setCentered);
    // An action group is exclusive by default, so checking one mouse mode unchecks the other. The
    // first state is read from the view and not assumed here.
    auto *mouseModes = new QActionGroup(this);
    actDrag = mouseModes->addAction(QStringLiteral("&Местене"));
    actSelect = mouseModes->addAction(QStringLiteral("&Избор на област"));
    actDrag->setCheckable(true);
    actSelect->setCheckable(true);
    actDrag->setChecked(view->mouseMode() == ImageView::MouseMode::Drag);
    actSelect->setChecked(view->mouseMode() == ImageView::MouseMode::Select);
    // Connected to triggered, not toggled: toggled would also fire for the action that is being
    // unchecked.
    connect(actDrag, &QAction::triggered, this, [this] { view->setMouseMode(ImageView::MouseMode::Drag); });
    connect(actSelect, &QAction::triggered, this, [this] { view->setMouseMode(ImageView::MouseMode::Select); });
    const auto zoomMode = [this](const QString &text, ImageView::ZoomMode mode) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, [this, mode] { view->setZoomMode(mode); });
        return action;
    };
    actActualSize = zoomMode(QStringLiteral("Актуален размер"), ImageView::ZoomMode::ActualSize);
    actFullPage = zoomMode(QStringLiteral("Цяла страница"), ImageView::ZoomMode::FullPage);
    actFitWidth = zoomMode(QStringLiteral("Запълни на ширина"), ImageView::ZoomMode::FitWidth);
    actFitHeight = zoomMode(QStringLiteral("Запълни на височина"), ImageView::ZoomMode::FitHeight);
    actAnimate = new QAction(QStringLiteral("Анимация..."), this);
    actAnimate->setCheckable(true);
    connect(actAnimate, &QAction::toggled, view, &ImageView::setAnimated);

    actRotate90 = transform(QStringLiteral("&90  градуса"),
                            [](const QImage &i, const Progress &p) { return transforms::rotate(i, 90.0, p); });
    actRotate180 = transform(QStringLiteral("&180 градуса"),
                             [](const QImage &i, const Progress &p) { return transforms::rotate(i, 180.0, p); });
    actRotate270 = transform(QStringLiteral("270 градуса"),
                             [](const QImage &i, const Progress &p) { return transforms::rotate(i, 270.0, p); });
    actRotateAngle = new QAction(QStringLiteral("Относително завъртане"), this);
    connect(actRotateAngle, &QAction::triggered, this, [this] {
        const QString text = Interaction::current().askText(
            this, {QStringLiteral("Завъртане"), QStringLiteral("Ъгъл на завъртане (градуси)"), QStringLiteral("45")});
        // An empty answer, whether cancelled or cleared, ends the command without a warning.
        if (text.isEmpty())
            return;
        bool ok = false;
        // Tries the number in the user's locale first and then with a decimal point. Where the
        // locale has a decimal comma, "22,5" passes the first attempt and "22.5" the second. The
        // second attempt sets ok anew, so the test below covers both.
        const double angle = QLocale().toDouble(text.trimmed(), &ok);
        const double plain = ok ? angle : text.trimmed().toDouble(&ok);
        if (!ok) {
            ShowWarning(QStringLiteral("Ъгълът на завъртане трябва да е число: %1").arg(text));
            return;
        }
        applyTransform([plain](const QImage &i, const Progress &p) { return transforms::rotate(i, plain, p); });
    });
    actFlipH = transform(QStringLiteral("&Хоризонтално"), [](const QImage &i, const Progress &) { return transforms::flipHorizontal(i); });
    actFlipV = transform(QStringLiteral("&Вертикално"), [](const QImage &i, const Progress &) { return transforms::flipVertical(i); });
    actNegative = transform(QStringLiteral("Негатив"), [](const QImage &i, const Progress &) { return transforms::negative(i); });
    actSharpen = transform(QStringLiteral("&Изостряне"), [](const QImage &i, const Progress &p) { return transforms::sharpen(i, p); });
    actSmooth = transform(QStringLiteral("&Заглаждане"), [](const QImage &i, const Progress &p) { return transforms::smooth(i, p); });
    actEdge = transform(QStringLiteral("&Откриване на ръбове"), [](const QImage &i, const Progress &p) { return transforms::edgeDetect(i, p); });
    actEmboss = transform(QStringLiteral("&Релеф"), [](const QImage &i, const Progress &p) { return transforms::emboss(i, p); });
    // Brighter and darker are the same transform with the step's sign turned; contrast below takes
    // a direction instead of an amount.
    actBrighter = transform(QStringLiteral("Увеличи"), [](const QImage &i, const Progress &p) { return transforms::brightness(i, 3, p); });
    actDarker = transform(QStringLiteral("Намали"), [](const QImage &i, const Progress &p) { return transforms::brightness(i, -3, p); });
    actMoreContrast = transform(QStringLiteral("Увеличи"), [](const QImage &i, const Progress &p) { return transforms::contrast(i, true, p); });
    actLessContrast = transform(QStringLiteral("Намали"), [](const QImage &i, const Progress &p) { return transforms::contrast(i, false, p); });
    actGamma = new QAction(QStringLiteral("&Гама..."), this);
    connect(actGamma, &QAction::triggered, this, [this] {
        const QString text = Interaction::current().askText(
            this, {QStringLiteral("Гама"), QStringLiteral("Стойност на гама (от 0.1 до 7.0)"), QStringLiteral("1.0")});
        if (text.isEmpty())
            return;
        QString typed = text.trimmed();
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = typed.toDouble(&ok);
        if (!ok || value < 0.1 || value > 7.0) {
            ShowWarning(QStringLiteral("Стойността на гама трябва да е число от 0.1 до 7.0"));
            return;
        }
        applyTransform([value](const QImage &i, const Progress &p) { return transforms::gamma(i, value, p); });
    });
    actGrey = transform(QStringLiteral("Преобразуване в сиво"), [](const QImage &i, const Progress &) { return transforms::grey(i); });
    actCrop = new QAction(QStringLiteral("&Изрязване..."), this);
    connect(actCrop, &QAction::triggered, this, [this] {
        const std::optional<CropChoice> c = askCrop(this);
        if (!c)
            return;
        // The crop is tried once only to see whether the rectangle is acceptable, since a null
        // result means it is not. Without this test applyTransform would drop the null result
        // silently and the clerk would not learn why nothing changed.
        if (transforms::crop(image(), c->left, c->top, c->right, c->bottom).isNull()) {
            ShowWarning(QStringLiteral("Правоъгълникът за изрязване трябва да е в изображението (%1 x %2), "
                                       "а дясно и долу по-големи от ляво и горе.")
                            .arg(image().width())
                            .arg(image().height()));
            return;
        }
        applyTransform([c](const QImage &i, const Progress &) {
            return transforms::crop(i, c->left, c->top, c->right, c->bottom);
        });
    });
    actResize = new QAction(QStringLiteral("Промяна на размер...."), this);
    connect(actResize, &QAction::triggered, this, [this] {
        const std::optional<ResizeChoice> c = askResize(this, image());
        if (!c)
            return;
        // The choice is captured by value, so the filter pointer refers to the lambda's own copy
        // and stays valid for the whole call. Without a filter the picture keeps its present kind;
        // with one, the kind chosen in the dialog is used.
        applyTransform([c](const QImage &i, const Progress &p) {
            const transforms::Filter *filter = c->filter ? &*c->filter : nullptr;
            return transforms::resize(i, c->width, c->height, filter,
                                      c->filter ? c->kind : imagekinds::kindOf(i), p);
        });
    });
    actConvert = new QAction(QStringLiteral("Смяна на формата..."), this);
    connect(actConvert, &QAction::triggered, this, [this] {
        const std::optional<FormatChoice> c = askFormat(this, image());
        if (!c)
            return;
        // A conversion is an ordinary transform here: it can be undone and marks the picture as
        // unsaved.
        applyTransform([c](const QImage &i, const Progress &p) {
            return transforms::convert(i, c->kind, c->quantize, c->dither, p);
        });
    });

    actStore = make(QStringLiteral("Запази към документа"), &TfrmScanF::actStoreClick);
    actShowStored = make(QStringLiteral("Покажи запазени за документа"), &TfrmScanF::actShowStoredClick);
}

// The menus hold the same QAction objects as the tool bar, so enabling, disabling or checking one
// shows in both places.
void TfrmScanF::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addActions({actOpen, actSave, actSaveAs, actAppendTiff, actAppendDcx});
    file->addSeparator();
    file->addActions({actSelectScanner, actScan});
    file->addSeparator();
    file->addActions({actPrint, actPrinterSetup});
    file->addSeparator();
    file->addAction(actExit);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Редактиране"));
    edit->addActions({actUndo, actCopy, actPaste});

    QMenu *show = menuBar()->addMenu(QStringLiteral("&Изглед"));
    show->addActions({actAntialias, actCentered});
    QMenu *mouse = show->addMenu(QStringLiteral("Режим на мишката"));
    mouse->addActions({actDrag, actSelect});
    show->addSeparator();
    show->addActions({actActualSize, actFullPage, actFitWidth, actFitHeight});
    show->addSeparator();
    show->addAction(actAnimate);

    QMenu *picture = menuBar()->addMenu(QStringLiteral("И&зображение"));
    QMenu *rotate = picture->addMenu(QStringLiteral("Завъртане"));
    rotate->addActions({actRotate90, actRotate180, actRotate270, actRotateAngle});
    QMenu *flip = picture->addMenu(QStringLiteral("Обръщане"));
    flip->addActions({actFlipH, actFlipV});
    picture->addAction(actNegative);
    picture->addSeparator();
    picture->addActions({actSharpen, actSmooth, actEdge, actEmboss});
    picture->addSeparator();
    QMenu *bright = picture->addMenu(QStringLiteral("&Яркост"));
    bright->addActions({actBrighter, actDarker});
    QMenu *contrast = picture->addMenu(QStringLiteral("Контраст"));
    contrast->addActions({actMoreContrast, actLessContrast});
    picture->addActions({actGamma, actGrey});
    picture->addSeparator();
    picture->addActions({actCrop, actResize, actConvert});

    QMenu *document = menuBar()->addMenu(QStringLiteral("&Документ"));
    document->addActions({actStore, actShowStored});
}

void TfrmScanF::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Команди"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Short texts on the buttons; the menus keep the full captions.
    const auto button = [this](QAction *action, QStyle::StandardPixmap pixmap, const QString &text) {
        // The icon and the short text are set on the shared action. Tool buttons show the icon
        // text, while menus go on showing text().
        action->setIcon(style()->standardIcon(pixmap));
        action->setIconText(text);
        // text() returns a copy, so removing the mnemonic sign here leaves the menu caption and
        // its keyboard access as they were.
        action->setToolTip(action->text().remove(QLatin1Char('&')));
    };
    button(actOpen, QStyle::SP_DialogOpenButton, QStringLiteral("Отвори"));
    button(actSave, QStyle::SP_DialogSaveButton, QStringLiteral("Запази"));
    button(actPrint, QStyle::SP_FileDialogDetailedView, QStringLiteral("Печат"));
    button(actScan, QStyle::SP_DesktopIcon, QStringLiteral("Сканиране"));
    button(actCopy, QStyle::SP_FileLinkIcon, QStringLiteral("Копирай"));
    button(actPaste, QStyle::SP_FileIcon, QStringLiteral("Постави"));
    button(actStore, QStyle::SP_DriveHDIcon, QStringLiteral("Към документа"));
    button(actShowStored, QStyle::SP_FileDialogContentsView, QStringLiteral("Запазени"));
    bar->addActions({actOpen, actSave, actPrint, actScan});
    bar->addSeparator();
    bar->addActions({actCopy, actPaste});
    bar->addSeparator();
    bar->addActions({actStore, actShowStored});
    btnPrevStored = new QToolButton(this);
    btnPrevStored->setArrowType(Qt::UpArrow);
    btnPrevStored->setToolTip(QStringLiteral("Предишно сканирано изображение"));
    btnNextStored = new QToolButton(this);
    btnNextStored->setArrowType(Qt::DownArrow);
    btnNextStored->setToolTip(QStringLiteral("Следващо сканирано изображение"));
    // Both arrows stop at the ends instead of wrapping round. With three stored pictures and index
    // 2, the next one is min(3, 2) = 2, so the last picture is loaded again. An empty list would
    // give -1, which showStored turns away.
    connect(btnPrevStored, &QToolButton::clicked, this, [this] { showStored(std::max(m_storedIndex - 1, 0)); });
    connect(btnNextStored, &QToolButton::clicked, this,
            [this] { showStored(std::min<int>(m_storedIndex + 1, int(m_storedIds.size()) - 1)); });
    // Hidden through their actions: a widget on a tool bar is shown and hidden by its action.
    actPrevStored = bar->addWidget(btnPrevStored);
    actNextStored = bar->addWidget(btnNextStored);
    // Hidden until actShowStoredClick has found at least one stored picture.
    actPrevStored->setVisible(false);
    actNextStored->setVisible(false);

    // The page box and the zoom box sit in the status bar, beside the picture's size.
    edPage = new QLineEdit(QStringLiteral("1"), this);
    edPage->setMaximumWidth(60);
    edPage->setToolTip(QStringLiteral("Страница на многостраничния файл"));
    connect(edPage, &QLineEdit::returnPressed, this, &TfrmScanF::edPageReturn);
    cbZoom = new QComboBox(this);
    cbZoom->setEditable(true);
    cbZoom->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                      QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("400")});
    // A typed zoom is used but not added to the list, which keeps its seven fixed values.
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    // Enter and a choice from the list lead to the same slot. It reads the text from the box
    // itself, so the argument of textActivated is not needed.
    connect(cbZoom->lineEdit(), &QLineEdit::returnPressed, this, &TfrmScanF::zoomTyped);
    connect(cbZoom, &QComboBox::textActivated, this, &TfrmScanF::zoomTyped);
}

// Derives the state of the commands afresh from the view, the clipboard, the undo picture and the
// entry id. It changes none of these, so it can be called at any time and must be called after any
// of them changes.
void TfrmScanF::updateActions()
{
    const bool shown = view->hasImage();
    actPaste->setEnabled(clipboardHasImage());
    // These commands need a picture. actStore is among them but gets its final state further down,
    // where the entry id counts too, so that line has to stay after this loop.
    for (QAction *a : {actCopy, actSave, actSaveAs, actAppendTiff, actAppendDcx, actPrint, actStore, actRotate90,
                       actRotate180, actRotate270, actRotateAngle, actFlipH, actFlipV, actNegative, actSharpen, actSmooth,
                       actEdge, actEmboss, actBrighter, actDarker, actMoreContrast, actLessContrast, actGamma, actGrey,
                       actCrop, actResize, actConvert})
        a->setEnabled(shown);
    // Undo depends only on the kept picture, not on whether one is shown now.
    actUndo->setEnabled(!m_undo.isNull());
    actAnimate->setEnabled(view->frameCount() > 1);
    actStore->setEnabled(shown && m_entryId > 0);
    actShowStored->setEnabled(m_entryId > 0);
    // The picture is asked for its size only when there is one; otherwise the label is emptied.
    lblSize->setText(shown ? QStringLiteral("%1 x %2 точки").arg(image().width()).arg(image().height()) : QString());
}

void TfrmScanF::imageShown()
{
    updateActions();
}

// An empty name brings back the bare window title. The title is also the document name that
// actPrintClick gives the printer.
void TfrmScanF::setCaption(const QString &name)
{
    setWindowTitle(name.isEmpty() ? QString::fromUtf8(kWindowTitle)
                                  : QStringLiteral("%1 - %2").arg(QString::fromUtf8(kWindowTitle), name));
}

// Returns the button pressed, with Yes as the default. Callers that offer only Yes and No compare
// with Yes, so any other result counts as a refusal.
int TfrmScanF::question(const QString &text, QMessageBox::StandardButtons buttons)
{
    Interaction::Message m;
    m.icon = QMessageBox::Question;
    m.title = QApplication::applicationDisplayName();
    m.text = text;
    m.buttons = buttons;
    m.defaultButton = QMessageBox::Yes;
    return Interaction::current().showMessage(this, m);
}

// True means that the caller may replace or drop the picture. False comes from Cancel, but also
// from a chosen save that failed or was itself cancelled, so callers must stop on false.
bool TfrmScanF::askSaveIfModified()
{
    // No question when nothing has changed, when no picture is shown, or when the picture belongs
    // to a file of several pages.
    if (!m_modified || !m_multiPageFile.isEmpty() || !view->hasImage())
        return true;
    const int answer = question(QStringLiteral("Изображението не е записано. Да бъде ли записано?"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return actSaveClick();
    return true;
}

// Keeps the page count at 1 or more, because edPageReturn uses it as the upper limit of what may
// be typed. A count of 0 is kept as 1.
void TfrmScanF::setPageRange(int count, int shown)
{
    m_pageCount = std::max(count, 1);
    edPage->setText(QString::number(shown));
}

// Loads a file and takes it over as the current one; false when it could not be read, in which
// case the file names, caption and page range stay as they were. It does not ask about unsaved
// changes: that is the caller's part, as in actOpenClick.
bool TfrmScanF::openFile(const QString &path)
{
    const bool opened = guarded([&] {
        const int count = imagefiles::pageCount(path);
        // A file without a single readable page is treated as an error here, before the view is
        // touched.
        if (count <= 0)
            throw imagefiles::FileError(
                QStringLiteral("Файлът %1 не може да бъде прочетен като изображение.").arg(QFileInfo(path).fileName()));
        // The question comes only with two or more pages, as loading them all costs memory.
        // Otherwise just the first page is read, and edPageReturn fetches the others from the file
        // when they are asked for.
        bool loadAll = false;
        if (count >= 2)
            loadAll = question(QStringLiteral("Файлът съдържа %1 изображения.\nЗа да се прелистват като анимация, всички "
                                              "трябва да са заредени в паметта.\nДа бъдат ли заредени всички?")
                                   .arg(count),
                               QMessageBox::Yes | QMessageBox::No)
                      == QMessageBox::Yes;
        if (loadAll)
            view->setFrames(imagefiles::readAll(path));
        else
            view->setImage(imagefiles::readPage(path, 0));
        // Makes this page the whole frame list, so that the frameCount() test below does not take
        // the frames of an earlier file for this one's.
        if (!loadAll)
            view->setFrames({view->image()});
    });
    if (!opened)
        return false;
    // With only the first page loaded the view has one frame, so the count has to come from the
    // file. For five pages and the answer No, frameCount() is 1, pageCount() gives 5, and the page
    // box accepts 1 to 5.
    const int count = view->frameCount() > 1 ? view->frameCount() : imagefiles::pageCount(path);
    // A file is remembered either as the current file or as the multi-page one, not as both.
    // Saving, turning pages and the question about changes all depend on which of the two is set.
    m_currentFile = count == 1 ? path : QString();
    m_multiPageFile = count > 1 ? path : QString();
    setCaption(QFileInfo(path).fileName());
    setPageRange(count, 1);
    m_modified = false;
    // Applies the zoom that stands in the box to the new picture.
    zoomTyped();
    imageShown();
    return true;
}

void TfrmScanF::actOpenClick()
{
    if (!askSaveIfModified())
        return;
    const QString path = Interaction::current().chooseOpenFile(
        this, {QStringLiteral("Отвори"), QFileInfo(m_currentFile).absolutePath(), imagefiles::openFilter(), {}});
    if (!path.isEmpty())
        openFile(path);
}

// The picture is written first and marked as saved after that, so an exception from the save
// leaves it marked as changed. The caller is expected to wrap the call in guarded.
void TfrmScanF::saveTo(const QString &path)
{
    imagefiles::save(image(), path);
    setPageRange(1, 1);
    m_modified = false;
}

bool TfrmScanF::actSaveClick()
{
    if (!view->hasImage())
        return false;
    // No current file after a scan, a paste, a stored picture or a multi-page file, so saving then
    // asks for a name. One page is thus not written over a whole file of pages without the clerk
    // choosing that file.
    if (m_currentFile.isEmpty())
        return actSaveAsClick();
    if (!guarded([&] { saveTo(m_currentFile); }))
        return false;
    updateActions();
    return true;
}

bool TfrmScanF::actSaveAsClick()
{
    if (!view->hasImage())
        return false;
    const QString path = Interaction::current().chooseSaveFile(
        this, {QStringLiteral("Запази като..."), QFileInfo(m_currentFile).absolutePath(), imagefiles::saveFilter(), {}});
    if (path.isEmpty())
        return false;
    // The format follows from the extension, so a name without one is refused before anything is
    // written.
    if (QFileInfo(path).suffix().isEmpty()) {
        ShowWarning(QStringLiteral("Посочете разширение на файла (например .tif или .jpg): по него се избира форматът."));
        return false;
    }
    // Any answer other than Yes leaves the existing file alone and ends the command as not saved.
    if (QFileInfo::exists(path)
        && question(QStringLiteral("Файлът %1 вече съществува.\nДа бъде ли заменен?").arg(path), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (!guarded([&] { saveTo(path); }))
        return false;
    // The new name is taken over only after the save succeeded; a failed attempt leaves the former
    // file as the current one.
    m_currentFile = path;
    m_multiPageFile.clear();
    setCaption(QFileInfo(path).fileName());
    updateActions();
    return true;
}

// Adds the shown picture as a further page to a file that exists already, which is why a dialog
// for opening is used, not one for saving.
void TfrmScanF::actAppendClick(bool tiff)
{
    if (!view->hasImage())
        return;
    const QString path = Interaction::current().chooseOpenFile(
        this, {tiff ? QStringLiteral("Добавяне на изображението към файл TIFF") : QStringLiteral("Добавяне на изображението към файл DCX"), {},
               tiff ? imagefiles::tiffFilter() : imagefiles::dcxFilter(), {}});
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("Файлът %1 не съществува.").arg(path));
        return;
    }
    const bool appended = guarded([&] {
        if (tiff)
            imagefiles::appendToTiff(image(), path);
        else
            imagefiles::appendToDcx(image(), path);
    });
    if (!appended)
        return;
    // From here on the picture counts as the last page of that file. Appending to a file of three
    // pages gives a count of 4 and puts 4 in the page box. Nothing is unsaved any more, since the
    // page is in the file.
    m_multiPageFile = path;
    m_currentFile.clear();
    m_modified = false;
    setCaption(QFileInfo(path).fileName());
    const int count = imagefiles::pageCount(path);
    setPageRange(count, count);
    updateActions();
}

void TfrmScanF::edPageReturn()
{
    if (m_multiPageFile.isEmpty())
        return;
    QString text = edPage->text();
    // Group separators are dropped, so "1 234" and "1,234" are both read as 1234.
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) {
        ShowWarning(QStringLiteral("'%1' не е номер на страница. Въведете цяло число от 1 до %2.")
                        .arg(edPage->text())
                        .arg(m_pageCount));
        return;
    }
    // A whole number outside the range is ignored without a warning; only text that is not a
    // number gets one.
    if (page < 1 || page > m_pageCount)
        return;
    // When all pages are in memory the view just switches frames; otherwise the page is read from
    // the file. Both count from 0 while the box counts from 1, so page 3 is index 2.
    if (view->frameCount() >= m_pageCount && view->frameCount() > 1) {
        view->showFrame(page - 1);
    } else if (!guarded([&] { view->setImage(imagefiles::readPage(m_multiPageFile, page - 1)); })) {
        return;
    }
    imageShown();
}

void TfrmScanF::actCopyClick()
{
    if (view->hasImage())
        QApplication::clipboard()->setImage(image());
}

void TfrmScanF::actPasteClick()
{
    if (!askSaveIfModified())
        return;
    const QImage pasted = QApplication::clipboard()->image();
    // The clipboard can offer no usable image even though the action was enabled; the present
    // picture then stays.
    if (pasted.isNull())
        return;
    // The replaced picture is kept, so undo also brings back what a paste removed.
    if (view->hasImage())
        m_undo = image();
    view->clear();
    view->setImage(pasted);
    // A pasted picture exists in no file yet: it counts as unsaved, and both file names are
    // cleared so that saving asks for a new one.
    m_modified = true;
    m_currentFile.clear();
    m_multiPageFile.clear();
    setCaption({});
    setPageRange(1, 1);
    imageShown();
}

// One step back only: the kept picture is used up, so a second undo does nothing until another
// change fills it. The result counts as changed even when it equals the saved file.
void TfrmScanF::actUndoClick()
{
    if (m_undo.isNull())
        return;
    view->setImage(m_undo);
    m_undo = QImage();
    m_modified = true;
    imageShown();
}

// The rectangle goes to QImage::copy as it comes, so it has to be in the picture's own pixels, not
// in those of the zoomed view.
void TfrmScanF::selectionMade(const QRect &rect)
{
    if (question(QStringLiteral("Да бъде ли копирана избраната област в буфера?"), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QApplication::clipboard()->setImage(image().copy(rect));
}

// Shows the bar below 100 percent and hides it at 100. The work runs on the window's thread, so
// events are processed here to get the bar painted; keys and mouse clicks are held back, so no
// second command can start in the middle of the first.
void TfrmScanF::showProgress(int percent)
{
    progress->setVisible(percent < 100);
    progress->setValue(percent);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The common path for changes to the picture: runs the transform on the shown image, keeps the
// former one for undo and marks the result as unsaved. The window is disabled meanwhile, because
// showProgress lets events through.
void TfrmScanF::applyTransform(const std::function<QImage(const QImage &, const transforms::Progress &)> &transform)
{
    if (!view->hasImage())
        return;
    setEnabled(false);
    showProgress(0);
    const QImage result = transform(image(), [this](int percent) { showProgress(percent); });
    // Hides the bar even when the transform has not reported 100 itself; several of them take no
    // progress callback.
    showProgress(100);
    setEnabled(true);
    // A null result means that nothing was done: the picture, the undo picture and the modified
    // mark all stay as they were.
    if (result.isNull())
        return;
    // Must come before setImage, after which the former picture can no longer be taken from the
    // view.
    m_undo = image();
    view->setImage(result);
    m_modified = true;
    imageShown();
}

void TfrmScanF::actPrintClick()
{
    if (!view->hasImage())
        return;
    const std::optional<PrintChoice> choice = askPrintOptions(this);
    if (!choice)
        return;
    QPrinter &p = printer();
    p.setDocName(windowTitle());
    QPainter painter;
    // begin fails when the printer cannot be opened, and nothing may be drawn then.
    if (!painter.begin(&p)) {
        ShowError(QStringLiteral("Принтерът не може да започне печат."));
        return;
    }
    const QImage picture = image();
    // An image stores its resolution in dots per metre, and 0.0254 metres are an inch: 11811 dots
    // per metre give about 300 dots per inch. The target is in the printer's own pixels, which is
    // why its viewport and resolution go in as well.
    const QRectF target = PrintTarget(*choice, picture.size(), picture.dotsPerMeterX() * 0.0254,
                                      picture.dotsPerMeterY() * 0.0254, painter.viewport(), p.logicalDpiX(),
                                      p.logicalDpiY());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
}

void TfrmScanF::actSelectScannerClick()
{
    scanning::Sane sane;
    const QList<scanning::Device> devices = sane.devices();
    if (devices.isEmpty()) {
        ShowInfo(QString::fromUtf8(kNotConfigured));
        return;
    }
    // The remembered device is found again by its name, as its place in the list can change. When
    // it is not in the list, the first entry is preselected.
    QStringList titles;
    int current = 0;
    for (int i = 0; i < devices.size(); ++i) {
        titles << devices[i].title();
        if (devices[i].name == m_device)
            current = i;
    }
    const std::optional<int> chosen = askScanner(this, titles, current);
    // The index comes from a replaceable callable, so it is checked against the list before it is
    // used.
    if (!chosen || *chosen < 0 || *chosen >= devices.size())
        return;
    m_device = devices[*chosen].name;
    // Stored at once, so the next window starts with this device.
    scannerSettings().setValue(QStringLiteral("Scanner/Device"), m_device);
}

// Asks everything before the scanner starts: unsaved changes, then the device, then single or
// multiple pages and their file. A cancelled question ends the command with the shown picture
// untouched.
void TfrmScanF::actScanClick()
{
    if (!askSaveIfModified())
        return;
    QString device;
    {
        // This block ends the scanner session before the questions below are asked; scanPages
        // opens one of its own.
        scanning::Sane sane;
        const QList<scanning::Device> devices = sane.devices();
        // The remembered device is used only if it is present now. Otherwise the first one found
        // serves for this scan, without changing the remembered choice.
        for (const scanning::Device &d : devices)
            if (d.name == m_device)
                device = d.name;
        if (device.isEmpty() && !devices.isEmpty())
            device = devices.first().name;
    }
    if (device.isEmpty()) {
        ShowInfo(QString::fromUtf8(kNotConfigured));
        return;
    }
    const int answer = question(QStringLiteral("Многостраничен документ ли ще сканирате?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return;
    // An empty name tells scanPages that a single page is wanted, so for several pages a file name
    // is required.
    QString output;
    if (answer == QMessageBox::Yes) {
        output = Interaction::current().chooseSaveFile(
            this, {QStringLiteral("Файл за сканираните страници"), {}, imagefiles::tiffFilter(), QStringLiteral("tif")});
        if (output.isEmpty())
            return;
        // A name typed without an extension gets one: "scan" becomes "scan.tif".
        if (QFileInfo(output).suffix().isEmpty())
            output += QStringLiteral(".tif");
    }
    scanPages(device, output);
}

// Scans one page into the view or several into a TIFF file, showing each as it arrives. The first
// callback takes a finished page, the second asks whether another should follow.
void TfrmScanF::scanPages(const QString &device, const QString &outputFile)
{
    const bool multiPage = !outputFile.isEmpty();
    int written = 0;
    setEnabled(false);
    guarded([&] {
        scanning::Sane sane;
        sane.acquire(
            device, multiPage,
            [&](const scanning::Page &page) {
                if (multiPage) {
                    // The page is written before it is shown, so a page that could not be written
                    // does not appear as part of the file. The last argument is false for the
                    // first page and true for the later ones.
                    if (!tiffio::writePage(outputFile, page.image, written > 0))
                        throw imagefiles::FileError(
                            QStringLiteral("Файлът %1 не може да бъде записан.").arg(QFileInfo(outputFile).fileName()));
                    ++written;
                }
                view->clear();
                view->setImage(page.image);
                // Pages of a multi-page scan are already in the file, so only a single scanned
                // page counts as unsaved.
                m_modified = !multiPage;
                m_currentFile.clear();
                m_multiPageFile = outputFile;
                if (multiPage) {
                    setCaption(QFileInfo(outputFile).fileName());
                    // The newest page is always the last: after the third one both the count and
                    // the page box say 3.
                    setPageRange(written, written);
                } else {
                    setCaption({});
                    setPageRange(1, 1);
                }
                imageShown();
                // Lets the new page be painted while the scan goes on, without letting clicks or
                // keys through.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return true;
            },
            [] { return Confirm(QStringLiteral("Сканиране на следваща страница?"), ConfirmDefault::Yes); });
    });
    // Stands after guarded and not inside it, so the window is usable again after a scan that
    // failed as well.
    setEnabled(true);
    updateActions();
}

void TfrmScanF::actStoreClick()
{
    // The action is disabled without an entry, but the slot checks again, because an image cannot
    // be stored without an id to belong to.
    if (m_entryId <= 0) {
        ShowWarning(QStringLiteral("Програмата е стартирана без документ от регистъра: изображението няма към какво да се запише."));
        return;
    }
    if (!Confirm(QStringLiteral("Потвърдете записа на изображението към  обекта"), ConfirmDefault::Yes))
        return;
    if (!view->hasImage())
        return;
    // Encodes the shown picture before the database is touched, so a failed encoding leaves
    // nothing half stored.
    const QByteArray jpeg = imagefiles::jpegBytes(image());
    if (jpeg.isEmpty()) {
        ShowError(QStringLiteral("Изображението не може да бъде кодирано като JPEG."));
        return;
    }
    int id = 0;
    if (!guarded([&] { id = m_store.store(m_entryId, jpeg); },
                 QStringLiteral("Изображението не е записано в базата данни.\n")))
        return;
    ShowInfo(QStringLiteral("Изображението е въведено в базата данни"));
    setPageRange(1, 1);
    // A picture held by the database counts as saved, so closing the window afterwards asks
    // nothing.
    m_modified = false;
    updateActions();
}

// Takes a list of the entry's image ids and shows the first. The arrows move through this list, so
// a picture stored later joins it only when this command is run again. When there is none, the
// former list stays as it was.
void TfrmScanF::actShowStoredClick()
{
    QList<int> ids;
    if (!guarded([&] { ids = m_store.imageIds(m_entryId); }))
        return;
    if (ids.isEmpty()) {
        ShowInfo(QStringLiteral("За този обект не сте въвели сканирани изображения"));
        return;
    }
    m_storedIds = ids;
    actPrevStored->setVisible(true);
    actNextStored->setVisible(true);
    showStored(0);
}

void TfrmScanF::showStored(int index)
{
    if (index < 0 || index >= m_storedIds.size())
        return;
    // Set before the picture is loaded, so a stored picture that cannot be read does not block the
    // way: the arrows go on from its place to the next one.
    m_storedIndex = index;
    QByteArray bytes;
    if (!guarded([&] { bytes = m_store.image(m_storedIds[index]); }) || bytes.isEmpty())
        return;
    // Asked only once the bytes have arrived, so a failed read does not bother the clerk with a
    // question about saving.
    if (!askSaveIfModified())
        return;
    const QImage picture = imagefiles::fromBytes(bytes);
    if (picture.isNull()) {
        ShowError(QStringLiteral("Запазеното изображение %1 не може да бъде прочетено.").arg(m_storedIds[index]));
        return;
    }
    view->clear();
    view->setImage(picture);
    // A stored picture has no file behind it, so saving it afterwards asks for a name. It is not
    // marked as changed, since the database holds it.
    m_currentFile.clear();
    m_multiPageFile.clear();
    m_modified = false;
    // The index counts from 0 and the caption from 1: index 1 of 5 is shown as "изображение 2 от
    // 5".
    setCaption(QStringLiteral("изображение %1 от %2").arg(index + 1).arg(m_storedIds.size()));
    setPageRange(1, 1);
    zoomTyped();
    imageShown();
}

// Applies the text of the zoom box to the view. Text that is not a number, such as "abc", gives
// 100. The box is then filled from the view, so it shows the zoom in force, rounded to a whole
// number, and not what was typed.
void TfrmScanF::zoomTyped()
{
    bool ok = false;
    const double percent = cbZoom->currentText().trimmed().toDouble(&ok);
    view->setZoomPercent(ok ? percent : 100.0);
    cbZoom->setEditText(QString::number(qRound(view->zoomPercent())));
}

// Ignoring the event keeps the window open, which happens after Cancel and also after a save that
// did not succeed.
void TfrmScanF::closeEvent(QCloseEvent *event)
{
    if (askSaveIfModified())
        event->accept();
    else
        event->ignore();
}
