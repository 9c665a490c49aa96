/*
 * Lets the user name up to three classifier files and loads them into the database while showing
 * progress. The three line edits are the meeting point: the shipped set, a chosen folder, a single
 * chosen file and typed text all end up there, and the import reads nothing else. btnImportClick
 * passes the trimmed names to ImportEkatteFiles and accepts the dialog on success. After a failure
 * the dialog stays open with the names kept, so the import can be tried again.
 */
#include "frm_import_ekatte.h"

#include "data/datam.h"
#include "ekatte_files.h"
#include "ekatte_import.h"
#include "ekatte_table.h"
#include "nomenclature_ui.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Two filters separated by ";;": the first offers the three table formats, the second every file.
const QString kFileFilter = QStringLiteral("Таблици на ЕКАТТЕ (*.xls *.csv *.txt);;Всички файлове (*)");

// Builds a line edit with a browse button beside it and hands both back through the reference
// parameters. The layout makes them children of the returned widget, which has no parent until the
// caller adds it to the form.
QWidget *fileRow(QLineEdit *&edit, QPushButton *&button)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit;
    edit->setMinimumWidth(320);
    button = new QPushButton(QStringLiteral("..."));
    // Buttons in a QDialog are auto-default, so Enter in a line edit could otherwise press a
    // browse button.
    button->setAutoDefault(false);
    h->addWidget(edit);
    h->addWidget(button);
    return row;
}

} // namespace

TfrmImportEkatteF::TfrmImportEkatteF(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Зареждане на населените места от ЕКАТТЕ"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Изберете файловете на Единния класификатор на административно-териториалните "
                                            "и териториалните единици (Ek_obl, Ek_obst, Ek_atte) във вида, в който НСИ "
                                            "ги публикува (.xls), или записани като CSV."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Области (Ek_obl)"), fileRow(edtRegions, btnRegions));
    form->addRow(QStringLiteral("Общини (Ek_obst)"), fileRow(edtMunicipalities, btnMunicipalities));
    form->addRow(QStringLiteral("Населени места (Ek_atte)"), fileRow(edtSettlements, btnSettlements));
    layout->addLayout(form);
    progressBar = new QProgressBar;
    progressBar->setValue(0);
    layout->addWidget(progressBar);
    auto *bar = new QHBoxLayout;
    btnFolder = AddToolButton(bar, QStringLiteral("Папка..."));
    bar->addStretch();
    btnImport = AddToolButton(bar, QStringLiteral("Зареждане"));
    btnExit = AddToolButton(bar, QStringLiteral("Изход"));
    layout->addLayout(bar);

    connect(btnRegions, &QPushButton::clicked, this,
            [this] { chooseFile(edtRegions, QStringLiteral("Файл на областите (Ek_obl)")); });
    connect(btnMunicipalities, &QPushButton::clicked, this,
            [this] { chooseFile(edtMunicipalities, QStringLiteral("Файл на общините (Ek_obst)")); });
    connect(btnSettlements, &QPushButton::clicked, this,
            [this] { chooseFile(edtSettlements, QStringLiteral("Файл на населените места (Ek_atte)")); });
    connect(btnFolder, &QPushButton::clicked, this, &TfrmImportEkatteF::btnFolderClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmImportEkatteF::btnImportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The tables shipped with the program are the usual choice; a newer edition is chosen instead.
    UseFiles(EkatteFiles::shipped());
}

void TfrmImportEkatteF::chooseFile(QLineEdit *edit, const QString &title)
{
    Interaction::FileRequest request;
    request.title = title;
    // Opens next to the file already named: for C:/data/Ek_obl.xls the chooser starts in C:/data.
    request.directory = QFileInfo(edit->text()).absolutePath();
    request.filter = kFileFilter;
    const QString name = Interaction::current().chooseOpenFile(this, request);
    // An empty name means that the choice was cancelled, and the field keeps its text.
    if (!name.isEmpty())
        edit->setText(name);
}

void TfrmImportEkatteF::UseFolder(const QString &folder)
{
    UseFiles(EkatteFiles::inFolder(folder));
}

// Replaces all three fields together; an empty name in the set clears its field.
void TfrmImportEkatteF::UseFiles(const EkatteFiles &files)
{
    edtRegions->setText(files.regions);
    edtMunicipalities->setText(files.municipalities);
    edtSettlements->setText(files.settlements);
}

void TfrmImportEkatteF::btnFolderClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Папка с файловете на ЕКАТТЕ");
    const QString folder = Interaction::current().chooseDirectory(this, request);
    if (!folder.isEmpty())
        UseFolder(folder);
}

void TfrmImportEkatteF::btnImportClick()
{
    const QString names[] = {edtRegions->text().trimmed(), edtMunicipalities->text().trimmed(),
                             edtSettlements->text().trimmed()};
    // A field holding only spaces counts as empty after trimming. One name is enough: the others
    // are then passed on as empty strings.
    if (names[0].isEmpty() && names[1].isEmpty() && names[2].isEmpty()) {
        ShowWarning(QStringLiteral("Изберете поне един от файловете на класификатора"));
        return;
    }
    // Declared outside the lambda, which fills it, because its text is shown after the import has
    // finished.
    EkatteImportReport report;
    btnImport->setEnabled(false);
    auto progress = [this](int done, int total) {
        // Repainting every row would take longer than the import itself.
        if (done % 100 != 0 && done != total)
            return;
        // The range is set before the value, since QProgressBar ignores a value outside its range.
        // With 250 rows the bar moves at 100, 200 and, through the second test, at 250.
        progressBar->setMaximum(total);
        progressBar->setValue(done);
        // Lets the bar repaint while the import holds the event loop. Clicks and keys are held
        // back, so the dialog can't be closed or used in the middle of the import.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // A file that cannot be read and a failed write alike leave the classifier as it was.
    const bool imported =
        guarded([&] { report = ImportEkatteFiles(Datam->db, EkatteFiles{names[0], names[1], names[2]}, progress); },
                QStringLiteral("Зареждането е прекъснато и нищо не е записано:\n"));
    // Done before the result is checked, so that the button works again after a failure as well.
    btnImport->setEnabled(true);
    if (!imported)
        return;
    ShowInfo(report.text());
    accept();
}
