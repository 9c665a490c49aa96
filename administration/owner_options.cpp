/*
 * Lets an administrator choose which owner details go into issued documents and stores the choice
 * in the database for the whole installation. ImportOwnOwnerOptions() moves a user's Owners.ini
 * into the database if nothing is stored there yet. The dialog rereads Datam->OwnerOptions, copies
 * it to m_options and shows one tree item per option in the same order. checkedOptions() maps the
 * items back by position, and btnSaveClick() saves the result and refreshes Datam.
 */
#include "owner_options.h"

#include "administration.h"
#include "auth/access.h"
#include "data/owner_options_store.h"
#include "program/app_paths.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

QString UserOwnerOptionsFile()
{
    return apppaths::userConfigDir() + QStringLiteral("/Owners.ini");
}

// Returns true only when the file was taken over. Below level 3, without a file, or when
// saveIfNone() declines, it returns false and leaves the file in place.
bool ImportOwnOwnerOptions()
{
    const QString own = UserOwnerOptionsFile();
    if (CurrentAccessLevel < 3 || !QFileInfo::exists(own))
        return false;
    if (!OwnerOptionsStore(Datam->db).saveIfNone(ReadOwnerOptionsFile(own)))
        return false;
    // Read no more: the database holds the choice now.
    const QString retired = own + QStringLiteral(".imported");
    // QFile::rename() does not overwrite, so an earlier .imported file has to go first or
    // Owners.ini would keep its name.
    QFile::remove(retired);
    QFile::rename(own, retired);
    Datam->ReadOwnerOptions();
    return true;
}

TfrmOwnerIniF::TfrmOwnerIniF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Данни за собственици на обект"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    auto *intro = new QLabel(QStringLiteral("Селектирайте в зависимост от вида собственици на обекти опциите, които "
                                            "желаете да участват в текстовете на издаваните от Вас документи.За да "
                                            "потвърдите направения от Вас избор е необходимо да натиснете бутон "
                                            "\"Запис\".\nИзборът важи за документите на всички служители."),
                             this);
    intro->setWordWrap(true);
    top->addWidget(intro, 1);
    layout->addLayout(top);

    tree = new QTreeWidget(this);
    tree->setColumnCount(1);
    tree->setHeaderLabels({QStringLiteral("Избрани опции")});
    tree->setColumnWidth(0, 565);
    tree->setRootIsDecorated(false);
    layout->addWidget(tree, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("Запис"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    layout->addLayout(buttons);
    resize(600, 560);
    // The choice is the installation's, a setting as the municipality's data: the
    // administrators' to change (the database refuses it to the other levels' roles).
    if (CurrentAccessLevel < 3) {
        btnSave->setEnabled(false);
        btnSave->setToolTip(QStringLiteral("Изборът се променя от администратор"));
    }

    // The options as they are in force now: the installation's, or else the shipped ones.
    guarded([] { Datam->ReadOwnerOptions(); });
    // The tree is built from this copy and saved against it, so a later refresh of Datam cannot
    // shift the positions under an open dialog.
    m_options = Datam->OwnerOptions;
    // Several captions repeat ("Егн", "Населено място"): the hint names whose detail it is.
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        const TRegSetting &option = m_options[i];
        auto *item = new QTreeWidgetItem(tree, {option.Caption});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, option.Value == 1 ? Qt::Checked : Qt::Unchecked);
        // The kind of owner follows from position alone: 0 to 7 the firm, 8 to 12 its
        // representative, 13 to 16 a natural person, 17 onwards a foreign one. Adding or moving an
        // option means adjusting these limits.
        item->setToolTip(0, i < 8    ? QStringLiteral("Собственик - фирма")
                            : i < 13 ? QStringLiteral("Лице, представляващо фирмата")
                            : i < 17 ? QStringLiteral("Собственик - физическо лице")
                                     : QStringLiteral("Собственик - чуждестранно физическо лице"));
    }

    connect(btnSave, &QPushButton::clicked, this, &TfrmOwnerIniF::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

QList<TRegSetting> TfrmOwnerIniF::checkedOptions() const
{
    // Captions and order come from m_options, and only Value is replaced. Item i must belong to
    // option i, so the tree must not be sorted or have items added or removed.
    QList<TRegSetting> out = m_options;
    for (int i = 0; i < out.size(); ++i)
        out[i].Value = tree->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return out;
}

void TfrmOwnerIniF::btnSaveClick()
{
    // If the save fails, the dialog stays open with the ticks as they are, ready for another try.
    if (!guarded([&] { OwnerOptionsStore(Datam->db).save(checkedOptions()); },
                 QStringLiteral("Изборът не е записан.\nError in Update Owner Options\n")))
        return;
    guarded([] { Datam->ReadOwnerOptions(); });
    // The choice is stored by now, so the dialog closes even if the refresh of Datam failed.
    accept();
}

void EditOwnerOptions(QWidget *parent)
{
    TfrmOwnerIniF form(parent);
    form.exec();
}
