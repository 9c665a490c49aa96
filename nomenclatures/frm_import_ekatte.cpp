#include "frm_import_ekatte.h"

#include "data/datam.h"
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

#include <optional>

namespace {

const QString kFileFilter = QStringLiteral("Таблици на ЕКАТТЕ (*.xls *.csv *.txt);;Всички файлове (*)");

QWidget *fileRow(QLineEdit *&edit, QPushButton *&button)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit;
    edit->setMinimumWidth(320);
    button = new QPushButton(QStringLiteral("..."));
    button->setAutoDefault(false);
    h->addWidget(edit);
    h->addWidget(button);
    return row;
}

// The file of a table in a folder, by the classifier's name, any case, ".xls" first.
QString findTable(const QDir &dir, const QString &stem)
{
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &suffix : {QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("txt")}) {
        for (const QString &name : files) {
            if (name.compare(stem + QLatin1Char('.') + suffix, Qt::CaseInsensitive) == 0)
                return dir.filePath(name);
        }
    }
    return {};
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
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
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
}

void TfrmImportEkatteF::chooseFile(QLineEdit *edit, const QString &title)
{
    Interaction::FileRequest request;
    request.title = title;
    request.directory = QFileInfo(edit->text()).absolutePath();
    request.filter = kFileFilter;
    const QString name = Interaction::current().chooseOpenFile(this, request);
    if (!name.isEmpty())
        edit->setText(name);
}

void TfrmImportEkatteF::UseFolder(const QString &folder)
{
    const QDir dir(folder);
    edtRegions->setText(findTable(dir, QStringLiteral("Ek_obl")));
    edtMunicipalities->setText(findTable(dir, QStringLiteral("Ek_obst")));
    edtSettlements->setText(findTable(dir, QStringLiteral("Ek_atte")));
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
    if (names[0].isEmpty() && names[1].isEmpty() && names[2].isEmpty()) {
        ShowWarning(QStringLiteral("Изберете поне един от файловете на класификатора"));
        return;
    }
    std::optional<EkatteTable> tables[3];
    EkatteImportReport report;
    btnImport->setEnabled(false);
    try {
        for (int i = 0; i < 3; ++i) {
            if (!names[i].isEmpty())
                tables[i] = ReadEkatteTable(names[i]);
        }
        EkatteImporter importer(Datam->db);
        importer.progress = [this](int done, int total) {
            // Repainting every row would take longer than the import itself.
            if (done % 100 != 0 && done != total)
                return;
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        report = importer.run(tables[0] ? &*tables[0] : nullptr, tables[1] ? &*tables[1] : nullptr,
                              tables[2] ? &*tables[2] : nullptr);
    } catch (const EkatteReadError &e) {
        btnImport->setEnabled(true);
        ShowError(e.text + QStringLiteral("\nНищо не е записано."));
        return;
    } catch (const fb::Error &e) {
        btnImport->setEnabled(true);
        ShowError(QStringLiteral("Зареждането е прекъснато и нищо не е записано:\n") + e.message());
        return;
    }
    btnImport->setEnabled(true);
    ShowInfo(report.text());
    accept();
}
