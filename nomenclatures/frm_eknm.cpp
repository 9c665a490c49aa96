/*
 * Shows the register of settlements for a chosen region and municipality, with commands to add,
 * edit, delete, search and import the classifier. A change of region refills the municipalities
 * and reloads the list, while a change of municipality only reloads it. m_municipalities runs
 * parallel to the items of dblObst, and m_rows to the grid rows, so an index in one is used
 * directly in the other. setListOpen ties the four list commands to whether a list has been read.
 */
#include "frm_eknm.h"

#include "ui/command_state.h"

#include "auth/access.h"
#include "data/datam.h"
#include "nomenclature_ui.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclatures.h"
#include "util/messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmEknmF::TfrmEknmF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Регистър на населени места"), parent)
    , m_store(Datam->db)
{
    btnImport = addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), true, {QStringLiteral("ЕКАТТЕ...")}).first();
    btnImport->setToolTip(QStringLiteral("Зареждане на областите, общините и населените места от класификатора ЕКАТТЕ"));

    auto *choices = new QHBoxLayout;
    auto *regionBox = new QGroupBox(QStringLiteral("Избор на областен [окръжен град] град"));
    dblRegions = new QComboBox;
    (new QVBoxLayout(regionBox))->addWidget(dblRegions);
    auto *obstBox = new QGroupBox(QStringLiteral("Избор на община"));
    dblObst = new QComboBox;
    (new QVBoxLayout(obstBox))->addWidget(dblObst);
    choices->addWidget(regionBox);
    choices->addWidget(obstBox);
    m_layout->addLayout(choices);

    addGrid(new ListModel({{QStringLiteral("Код"), 60},
                           {QStringLiteral("Населено място"), 170},
                           {QStringLiteral("Вид"), 50},
                           {QStringLiteral("Населено място - пълно име"), 220}},
                          this));
    resize(620, 520);

    connect(btnImport, &QPushButton::clicked, this, &TfrmEknmF::btnImportClick);
    connect(dblRegions, &QComboBox::currentIndexChanged, this, &TfrmEknmF::dblRegionsChange);
    connect(dblObst, &QComboBox::currentIndexChanged, this, &TfrmEknmF::dblObstChange);
    // Has to come last: it uses the import button, both combo boxes and the grid model created
    // above.
    FormShow();
}

void TfrmEknmF::FormShow()
{
    // Only the administrator loads the national classifier.
    enableCommand(btnImport, CurrentAccessLevel >= 3,
                  QStringLiteral("Класификаторът се зарежда от администратор (ниво на достъп 3)"));
    setListOpen(false);
    LoadRegions();
}

void TfrmEknmF::LoadRegions()
{
    // Without the blocks, clearing and filling the combo boxes would run dblRegionsChange and
    // dblObstChange, reading lists for a region nobody chose.
    const QSignalBlocker blockRegions(dblRegions);
    const QSignalBlocker blockObst(dblObst);
    dblRegions->clear();
    dblObst->clear();
    m_municipalities.clear();
    guarded([&] {
        for (const RegionRecord &r : m_store.regions())
            dblRegions->addItem(r.name, r.code);
    });
    // The reset is silent, so the grid is not touched here. FormShow closes the list beforehand;
    // btnImportClick afterwards selects a region or closes it.
    dblRegions->setCurrentIndex(-1);
}

void TfrmEknmF::setListOpen(bool open)
{
    for (QWidget *b : std::initializer_list<QWidget *>{btnNew, btnEdit, btnDelete, btnSearch})
        enableCommand(b, open, QStringLiteral("Изберете област и община"));
    // The rows and the model are emptied together, so that no grid row is left pointing past the
    // end of m_rows.
    if (!open) {
        m_rows.clear();
        model->setRows({});
    }
}

void TfrmEknmF::dblRegionsChange()
{
    // A municipality of the region left behind must not filter the new one.
    const QSignalBlocker block(dblObst);
    dblObst->clear();
    m_municipalities.clear();
    guarded([&] { m_municipalities = m_store.municipalities(dblRegions->currentData().toString(), false); });
    for (const MunicipalityRecord &m : std::as_const(m_municipalities))
        dblObst->addItem(m.name, m.code);
    // Filling the empty combo box made its first municipality current; -1 undoes that, so the new
    // region starts with no municipality chosen.
    dblObst->setCurrentIndex(-1);
    // Called directly because the signals of dblObst are blocked here; the list is thus read once
    // for each change of region.
    ReloadList();
}

void TfrmEknmF::dblObstChange()
{
    ReloadList();
}

void TfrmEknmF::ReloadList()
{
    const QString region = dblRegions->currentData().toString();
    const int obst = dblObst->currentIndex();
    // The filter is the record's cObs, not the code kept as the item's data. With no municipality
    // chosen, index -1 gives an empty string.
    const QString cObs = obst >= 0 && obst < m_municipalities.size() ? m_municipalities[obst].cObs : QString();
    // A failed read closes the list, which also drops the rows of the previous choice and disables
    // the commands.
    if (!guarded([&] { m_rows = m_store.settlements(region, cObs); })) {
        setListOpen(false);
        return;
    }
    QList<ListModel::Row> rows;
    for (const SettlementRecord &s : std::as_const(m_rows))
        rows.append({s.code, {s.code, s.name, s.prefix, s.allName}});
    model->setRows(rows);
    setListOpen(true);
}

QString TfrmEknmF::currentCode() const
{
    const int row = CurrentRow(table);
    return row >= 0 ? m_rows[row].code : QString();
}

void TfrmEknmF::btnNewClick()
{
    const QString code = NewSettlement();
    ReloadList();
    if (!code.isEmpty())
        SelectRow(table, model->rowOfKey(code)); // the new settlement current when the list shows it
}

void TfrmEknmF::btnEditClick()
{
    // Kept by value, since the reload replaces m_rows; the row is then found by its code, wherever
    // it now stands.
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    EditSettlement(code);
    ReloadList();
    SelectRow(table, model->rowOfKey(code));
}

void TfrmEknmF::btnDeleteClick()
{
    const int row = CurrentRow(table);
    if (row < 0 || m_rows[row].code.isEmpty())
        return;
    const SettlementRecord s = m_rows[row];
    if (!Confirm(QStringLiteral("Не е добра идея да премахвате населени места от регистъра! Помислете и решете дали "
                                "наистина желаете да премахнете населено място :")
                 + s.allName))
        return;
    QStringList users;
    // There are two ways to stop: a failed call returns at once, while a non-empty list names the
    // registers that still use the settlement and is shown as the refusal. In both cases the grid
    // stays as it was.
    if (!guarded([&] { users = m_store.deleteSettlement(s.code); }))
        return;
    if (!users.isEmpty()) {
        ShowWarning(QStringLiteral("Населеното място %1 се използва в регистрите (%2)! Не се разрешава изтриване "
                                   "на населено място, което се използва.")
                        .arg(s.allName, users.join(QStringLiteral(", "))));
        return;
    }
    ReloadList();
    // After the last of 8 rows, row 7, is deleted, 7 remain and qMin(7, 6) selects row 6.
    SelectRow(table, qMin(row, model->rowCount() - 1));
}

void TfrmEknmF::btnSearchClick()
{
    const QString text = AskText(QStringLiteral("Търси населено място"),
                                 QStringLiteral("Въведете част от името на населеното място"));
    if (!text.isEmpty()) {
        // Searches only the rows now loaded, so a settlement outside the chosen region or
        // municipality is not found. The index found is also the grid row.
        const int found = FindByName(m_rows, text, Qt::CaseInsensitive);
        if (found >= 0)
            SelectRow(table, found);
        else
            ShowPlainMessage(QStringLiteral("Не намирам %1, ").arg(text));
    }
    table->setFocus();
}

void TfrmEknmF::btnImportClick()
{
    if (!ImportEkatte())
        return;
    // Remembered by code, because LoadRegions empties the combo box and the import may change the
    // positions.
    const QString region = dblRegions->currentData().toString();
    LoadRegions();
    // The signals are active again, so moving from -1 to the region found runs dblRegionsChange,
    // which reads the municipalities and the list anew. If the code is not there, the list is
    // closed.
    const int i = dblRegions->findData(region);
    if (i >= 0)
        dblRegions->setCurrentIndex(i);
    else
        setListOpen(false);
}
