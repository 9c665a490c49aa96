#pragma once

#include "image_view.h"
#include "scan_dialogs.h"
#include "scanned_image_store.h"
#include "transforms.h"

#include <QImage>
#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QToolButton;

// "Сканиране на документи": the one window of the scanning program, for one
// entry of the register of issued documents. The clerk scans, opens or pastes
// pictures, adjusts them, saves them to files and stores the shown picture as
// JPEG against the entry; the entry's stored pictures can be browsed.
class TfrmScanF : public QMainWindow
{
    Q_OBJECT
public:
    // entryId 0: started for a file alone, with no entry to store against.
    TfrmScanF(fb::Database &db, int entryId, QWidget *parent = nullptr);
    ~TfrmScanF() override;

    // The dialogs the commands ask; tests answer them without showing a window.
    std::function<std::optional<CropChoice>(QWidget *)> askCrop;
    std::function<std::optional<ResizeChoice>(QWidget *, const QImage &)> askResize;
    std::function<std::optional<FormatChoice>(QWidget *, const QImage &)> askFormat;
    std::function<std::optional<PrintChoice>(QWidget *)> askPrintOptions;
    std::function<std::optional<int>(QWidget *, const QStringList &devices, int current)> askScanner;

    // Opens a picture file as "Отвори" does once the file is chosen; false when it could not.
    bool openFile(const QString &path);

    // The state the commands work on.
    QImage image() const { return view->image(); }
    bool isModified() const { return m_modified; }
    QString currentFile() const { return m_currentFile; }
    QString multiPageFile() const { return m_multiPageFile; }
    int pageRangeEnd() const { return m_pageCount; }
    bool hasUndo() const { return !m_undo.isNull(); }
    QPrinter &printer();
    // The device the next scan uses ("" until one is chosen or found).
    QString scannerDevice() const { return m_device; }

    ImageView *view;
    QLineEdit *edPage;
    QComboBox *cbZoom;
    QLabel *lblSize;
    QLabel *lblNoEntry = nullptr; // shown when the window stores against no entry
    QProgressBar *progress;
    QToolButton *btnPrevStored, *btnNextStored;

    QAction *actOpen, *actSave, *actSaveAs, *actAppendTiff, *actAppendDcx, *actSelectScanner, *actScan, *actPrint,
        *actPrinterSetup, *actExit;
    QAction *actUndo, *actCopy, *actPaste;
    QAction *actAntialias, *actCentered, *actDrag, *actSelect, *actActualSize, *actFullPage, *actFitWidth,
        *actFitHeight, *actAnimate;
    QAction *actRotate90, *actRotate180, *actRotate270, *actRotateAngle, *actFlipH, *actFlipV, *actNegative,
        *actSharpen, *actSmooth, *actEdge, *actEmboss, *actBrighter, *actDarker, *actMoreContrast, *actLessContrast,
        *actGamma, *actGrey, *actCrop, *actResize, *actConvert;
    QAction *actStore, *actShowStored;
    // The arrows through the entry's stored pictures, shown once they are browsed.
    QAction *actPrevStored, *actNextStored;

    // The commands.
    void actOpenClick();
    bool actSaveClick();
    bool actSaveAsClick();
    void actAppendClick(bool tiff);
    void edPageReturn();
    void actCopyClick();
    void actPasteClick();
    void actUndoClick();
    void selectionMade(const QRect &rect);
    void actPrintClick();
    void actSelectScannerClick();
    void actScanClick();
    void actStoreClick();
    void actShowStoredClick();
    void showStored(int index);
    void zoomTyped();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void updateActions();
    void imageShown();
    // Asks to save a modified picture; false when the clerk cancelled (or the save failed).
    bool askSaveIfModified();
    void saveTo(const QString &path);
    void setPageRange(int count, int shown);
    void applyTransform(const std::function<QImage(const QImage &, const transforms::Progress &)> &transform);
    void showProgress(int percent);
    void setCaption(const QString &name);
    int question(const QString &text, QMessageBox::StandardButtons buttons);
    void scanPages(const QString &device, const QString &outputFile);

    ScannedImageStore m_store;
    int m_entryId;
    QImage m_undo;
    bool m_modified = false;
    QString m_currentFile;
    QString m_multiPageFile;
    int m_pageCount = 1;
    QList<int> m_storedIds;
    int m_storedIndex = 0;
    QString m_device;
    std::unique_ptr<QPrinter> m_printer;
};
