/*
 * Asks an administrator for the region, municipality and settlement of the administration and
 * stores them in Cfg. EnsureAdministrationPlace drives this: it asks the store whether a
 * settlement is set, runs the dialog if not, and then has the data module read its defaults again.
 * In the dialog each choice fills the next list, so the order is region, municipality, settlement,
 * and the OK handler hands the result to the store.
 */
#include "admin_place.h"

#include "auth/access.h"
#include "data/datam.h"
#include "db/query.h"
#include "db/statement_texts.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kSelectPlace[] = "Select NasmeCode from Cfg";
// There is no where clause, so every row of Cfg gets the same place.
const char kUpdatePlace[] = "Update Cfg set RegionCode=:pRegion, NasmeCode=:pNasme";
const char kUpdateOwner[] = "Update Cfg set Owner=:pOwner where Owner is null or Owner=''";
const char kRegions[] = "Select RegionCode, RegionName from Regions Order by RegionName";
const char kMunicipalities[] = "Select NasmeCode, cObs, NasmeName from Obst where cObl=:pObl Order by NasmeName";
// The five underscores of LIKE let through only codes of exactly five characters.
const char kSettlements[] = "Select NasmeCode, NasmeName, NasmePrefix, NasmeAllName from Eknm "
                            "where cObl=:pObl and cObs=:pObs and NasmeCode like '_____' Order by NasmeName";

constexpr int kOwnerWidth = 40;

} // namespace

AdminPlaceStore::AdminPlaceStore(fb::Database &db) : m_db(db) {}

QStringList AdminPlaceStore::statements()
{
    // Holds the dialog's three lookup queries as well as the store's own statements; a new query
    // in either belongs in this list.
    return fb::statementTexts({kSelectPlace, kUpdatePlace, kUpdateOwner, kRegions, kMunicipalities, kSettlements});
}

bool AdminPlaceStore::isSet()
{
    fb::ReadScope read(m_db);
    fb::Query q(read, kSelectPlace);
    // An empty Cfg and a code of blanks alone both count as not set.
    return q.execFirst() && !q.str(QStringLiteral("NasmeCode")).trimmed().isEmpty();
}

void AdminPlaceStore::save(const AdminPlace &place)
{
    // The owner update runs in the same transaction, so a failure there also undoes the new region
    // and settlement.
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query update(tr, kUpdatePlace);
        update.bind(QStringLiteral("pRegion"), place.regionCode);
        update.bind(QStringLiteral("pNasme"), place.nasmeCode);
        update.exec();
        fb::Query owner(tr, kUpdateOwner);
        owner.bind(QStringLiteral("pOwner"), place.municipalityName.left(kOwnerWidth));
        owner.exec();
    });
}

TfrmAdminPlaceF::TfrmAdminPlaceF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Данни за общината"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Изберете областта, общината и населеното място на администрацията. "
                                            "Те се предлагат за всеки нов обект, собственик и лице."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    cbRegion = new widgets::LookupCombo(this);
    cbObst = new widgets::LookupCombo(this);
    cbNasme = new widgets::LookupCombo(this);
    form->addRow(QStringLiteral("Област"), cbRegion);
    form->addRow(QStringLiteral("Община"), cbObst);
    form->addRow(QStringLiteral("Населено място"), cbNasme);
    layout->addLayout(form);
    layout->addLayout(OkExitRow(btnOk, btnLater, QStringLiteral("Добре"), this));
    btnLater->setText(QStringLiteral("По-късно"));
    btnOk->setDefault(true);
    setMinimumWidth(460);

    connect(cbRegion, &widgets::LookupCombo::keyChanged, this, &TfrmAdminPlaceF::cbRegionChange);
    connect(cbObst, &widgets::LookupCombo::keyChanged, this, &TfrmAdminPlaceF::cbObstChange);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAdminPlaceF::btnOkClick);
    connect(btnLater, &QPushButton::clicked, this, &QDialog::reject);

    guarded([this] { cbRegion->load(Datam->db, QString::fromUtf8(kRegions), QStringLiteral("REGIONCODE"),
                                    {QStringLiteral("REGIONNAME")}); });
    // Starts with no region chosen; an invalid key is what btnOkClick takes as a missing answer.
    cbRegion->setKeyValue(QVariant());
}

void TfrmAdminPlaceF::cbRegionChange()
{
    // Emptied first, since the settlements listed belong to the previous municipality and must not
    // be saved with another region.
    cbNasme->setRows({});
    const QString region = cbRegion->keyValue().toString();
    if (region.isEmpty()) {
        cbObst->setRows({});
        return;
    }
    guarded([&] {
        // The column order matters: shownText(0) is the name and shownText(1) the cObs code, and
        // cbObstChange and btnOkClick read them by position.
        cbObst->load(Datam->db, QString::fromUtf8(kMunicipalities), QStringLiteral("NASMECODE"),
                     {QStringLiteral("NASMENAME"), QStringLiteral("COBS")}, {{QStringLiteral("pObl"), region}});
    });
    cbObst->setKeyValue(QVariant());
}

void TfrmAdminPlaceF::cbObstChange()
{
    // The combo's key is a NasmeCode, but settlements are selected by cObl and cObs, so the code
    // comes from the second shown column.
    const QString obs = cbObst->shownText(1);
    if (!cbObst->keyValue().isValid()) {
        cbNasme->setRows({});
        return;
    }
    guarded([&] {
        cbNasme->load(Datam->db, QString::fromUtf8(kSettlements), QStringLiteral("NASMECODE"),
                      {QStringLiteral("NASMEALLNAME"), QStringLiteral("NASMENAME")},
                      {{QStringLiteral("pObl"), cbRegion->keyValue().toString()}, {QStringLiteral("pObs"), obs}});
    });
    // The municipality's seat, which shares its name, is the usual answer.
    cbNasme->setKeyValue(QVariant());
    // Tries the rows by selecting each in turn; returning leaves the matching row selected, the
    // first one if several share the name.
    for (int i = 0; i < cbNasme->count(); ++i) {
        cbNasme->setCurrentIndex(i);
        if (cbNasme->shownText(1).trimmed() == cbObst->shownText(0).trimmed())
            return;
    }
    // Without a match the last row tried is still selected, so the choice is cleared and left to
    // the user.
    cbNasme->setKeyValue(QVariant());
}

void TfrmAdminPlaceF::btnOkClick()
{
    if (!passes({
            {!cbRegion->keyValue().isValid(), "Изберете областта на администрацията", cbRegion},
            {!cbObst->keyValue().isValid(), "Изберете общината на администрацията", cbObst},
            {!cbNasme->keyValue().isValid(), "Изберете населеното място на администрацията", cbNasme},
        }))
        return;
    const AdminPlace place{cbRegion->keyValue().toString().trimmed(), cbNasme->keyValue().toString().trimmed(),
                           cbObst->shownText(0).trimmed()};
    // A failed save leaves the dialog open with the choices kept.
    if (!guarded([&] { AdminPlaceStore(Datam->db).save(place); }))
        return;
    accept();
}

bool EnsureAdministrationPlace(QWidget *parent)
{
    bool set = false;
    if (!guarded([&] { set = AdminPlaceStore(Datam->db).isSet(); }))
        return false;
    if (set)
        return true;
    if (CurrentAccessLevel < 3) {
        ShowInfo(QStringLiteral("Областта и населеното място на администрацията още не са въведени, затова новите "
                                "обекти няма да ги получават. Моля обърнете се към Администратора."));
        return false;
    }
    TfrmAdminPlaceF form(parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The place is already stored, so the answer stays true even if this reading fails.
    guarded([] { Datam->ReadCfgDefaults(); });
    return true;
}
