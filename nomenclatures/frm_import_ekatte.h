#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
struct EkatteFiles;

// Loads regions, municipalities and settlements from the files of the national
// classifier (EKATTE): ".xls" as published, or the same tables saved as text.
class TfrmImportEkatteF : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImportEkatteF(QWidget *parent = nullptr);

    QLineEdit *edtRegions = nullptr;
    QLineEdit *edtMunicipalities = nullptr;
    QLineEdit *edtSettlements = nullptr;
    QPushButton *btnRegions = nullptr;
    QPushButton *btnMunicipalities = nullptr;
    QPushButton *btnSettlements = nullptr;
    QPushButton *btnFolder = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnExit = nullptr;
    QProgressBar *progressBar = nullptr;

    // Fills the three file names from a folder that holds the classifier's files.
    void UseFolder(const QString &folder);
    void UseFiles(const EkatteFiles &files);

private:
    void chooseFile(QLineEdit *edit, const QString &title);
    void btnFolderClick();
    void btnImportClick();
};
