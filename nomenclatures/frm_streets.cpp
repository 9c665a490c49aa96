/*
 * Shows the street register as a list that can also serve as a chooser, and edits a single street
 * in a dialog of its own. The list form keeps the records it read in m_rows and hands them to the
 * model in the same order, so a table row number is also an index into m_rows. After a change
 * ReloadList rebuilds both together, and the current street is found again by id, since its
 * position may have changed. The editor remembers the version read with a street and sends it back
 * with the save.
 */
#include "frm_streets.h"

#include "data/datam.h"
#include "nomenclature_ui.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "nomenclatures.h"
#include "street_import.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "util/messages.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The longest full name a street may have (the message has always named 30).
constexpr int kFullNameLength = 35;

} // namespace

TfrmStreetsF::TfrmStreetsF(QWidget *parent)
    : NomenclatureListForm(QStringLiteral("Регистър Улици"), parent)
    , m_store(Datam->db)
{
    // One extra caption is passed, so first() of the returned buttons is the import button.
    btnImport = addToolBar(QStringLiteral("Ред."), QStringLiteral("Трие"), true, {QStringLiteral("Импорт от файл")}).first();
    connect(btnImport, &QPushButton::clicked, this, &TfrmStreetsF::btnImportClick);
    // The columns must stay in the order in which ReloadList fills a row: name, prefix, full name.
    // The model must also exist before ReloadList runs, because that is where the rows are set.
    addGrid(new ListModel({{QStringLiteral("Ул./Бул...."), 180},
                           {QStringLiteral("Преф."), 50},
                           {QStringLiteral("Наименование"), 240}},
                          this));
    resize(520, 480);
    ReloadList();
    table->setFocus();
}

void TfrmStreetsF::choosing()
{
    // A row with id 0 cannot be chosen, because chosenId 0 means that nothing was chosen.
    const auto choose = [this] {
        const int row = CurrentRow(table);
        if (row < 0 || row >= m_rows.size() || m_rows[row].id == 0)
            return;
        chosenId = m_rows[row].id;
        accept();
    };
    connect(grid, &grid::GridView::rowActivated, this, choose);
}

void TfrmStreetsF::ReloadList()
{
    // After a failed read the old records are dropped, so that the table and m_rows are emptied
    // together and no row points at stale data.
    if (!guarded([&] { m_rows = m_store.streets(); }))
        m_rows.clear();
    QList<ListModel::Row> rows;
    for (const StreetRecord &s : std::as_const(m_rows))
        rows.append({s.id, {s.name, s.prefix, s.allName}});
    model->setRows(rows);
}

void TfrmStreetsF::btnNewClick()
{
    // Id 0 asks for a new street; a positive answer is the id to look up after the reload.
    const int id = EditStreet(0);
    ReloadList();
    if (id > 0)
        SelectRow(table, model->rowOfKey(id)); // the new street current, Enter choosing it
    table->setFocus();
}

void TfrmStreetsF::btnEditClick()
{
    const int row = CurrentRow(table);
    if (row < 0 || m_rows[row].id == 0)
        return;
    // The id is taken before the reload, which replaces m_rows; afterwards the same row number may
    // belong to another street.
    const int id = m_rows[row].id;
    EditStreet(id);
    ReloadList();
    SelectRow(table, model->rowOfKey(id));
    table->setFocus();
}

void TfrmStreetsF::btnDeleteClick()
{
    const int row = CurrentRow(table);
    if (row < 0 || m_rows[row].id == 0)
        return;
    const StreetRecord s = m_rows[row];
    if (!Confirm(QStringLiteral("Потвърдете изтриването на ") + s.allName.trimmed()))
        return;
    // Two outcomes are kept apart: guarded answers false when the deletion itself failed, while
    // deleted stays false after a normal run when the store refused because the street is in use.
    bool deleted = false;
    if (!guarded([&] { deleted = m_store.deleteStreet(s.id); }))
        return;
    if (!deleted) {
        ShowWarning(QStringLiteral("Улица %1 е посочена в адреса на обект от регистъра! Не се разрешава изтриване "
                                   "на улица, която се използва.")
                        .arg(s.allName.trimmed()));
        return;
    }
    ReloadList();
    // The row that moved up into the gap becomes current. Deleting the last of 5 rows (row 4)
    // leaves 4 rows, and qMin(4, 3) gives 3, the new last one.
    SelectRow(table, qMin(row, model->rowCount() - 1));
    table->setFocus();
}

void TfrmStreetsF::btnSearchClick()
{
    const QString text = AskText(QStringLiteral("Търси улица..."), QStringLiteral("Въведете част от името [без префикс]"));
    if (!text.isEmpty()) {
        // The index found in m_rows is used directly as a table row, which holds only while both
        // keep the same order.
        const int found = FindByName(m_rows, text, Qt::CaseInsensitive);
        if (found >= 0)
            SelectRow(table, found);
        else
            ShowPlainMessage(text + QStringLiteral(" Липсва в регистъра"));
    }
    table->setFocus();
}

void TfrmStreetsF::btnImportClick()
{
    Interaction::FileRequest request;
    request.title = QStringLiteral("Улици от файл (вид;име на ред, UTF-8 или Windows-1251)");
    request.filter = QStringLiteral("Таблици CSV (*.csv *.CSV *.txt *.TXT);;Всички файлове (*)");
    const QString path = Interaction::current().chooseOpenFile(this, request);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowWarning(QStringLiteral("Не мога да прочета %1: %2").arg(path, file.errorString()));
        return;
    }
    // The known streets are those of the last reload; a street added elsewhere since then is not
    // among them.
    const StreetImport found = ReadStreetImport(file.readAll(), m_rows);
    // With no usable street the insert is skipped and only the report follows. A failed insert
    // returns before the report, which would otherwise count streets that were not added.
    if (!found.streets.isEmpty()
        && !guarded([&] { m_store.insertStreets(found.streets); },
                    QStringLiteral("Улиците от файла не бяха добавени (нито една)\nError in Insert Streets\n")))
        return;
    // The heading gives the full number of skipped lines, but at most 30 are listed: with 42
    // problems it says 42, shows the first 30 and ends with dots.
    QString report = QStringLiteral("Добавени улици: %1").arg(found.streets.size());
    if (!found.problems.isEmpty())
        report += QStringLiteral("\n\nПропуснати редове (%1):\n").arg(found.problems.size())
                  + found.problems.mid(0, 30).join(QLatin1Char('\n'))
                  + (found.problems.size() > 30 ? QStringLiteral("\n...") : QString());
    (found.problems.isEmpty() ? ShowInfo : ShowWarning)(report);
    ReloadList();
    table->setFocus();
}

TfrmAddStreetF::TfrmAddStreetF(int id, QWidget *parent)
    : QDialog(parent)
    , m_id(id)
    , m_store(Datam->db)
{
    setWindowTitle(id == 0 ? QStringLiteral("Нов") : QStringLiteral("Редакция"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edPrefix = new QLineEdit;
    edPrefix->setMaxLength(5);
    // Quotes are the program's to add (the option below), never typed.
    auto *name = FilteredLineEdit::rejecting(QStringLiteral("\"'"));
    name->setLimit(30);
    edName = name;
    form->addRow(QStringLiteral("Ул./Бул./..."), edPrefix);
    form->addRow(QStringLiteral("Наименование"), edName);
    layout->addLayout(form);
    cb1 = new QCheckBox(QStringLiteral("Желая автоматично да се добавят кавички в пълното име"));
    layout->addWidget(cb1);
    const EditorButtons buttons = AddEditorButtons(this, layout, QStringLiteral("Добре"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmAddStreetF::btnOKClick);
    // Called once by hand as well, because textChanged does not fire for the initial empty field.
    // When showStored fills in a name later, the signal enables the button.
    const auto followName = [this] {
        enableCommand(btnOK, !edName->text().isEmpty(), QStringLiteral("Въведете наименование на улицата"));
    };
    connect(edName, &QLineEdit::textChanged, this, followName);
    followName();
    edPrefix->setFocus();
}

bool TfrmAddStreetF::Load()
{
    // An edited street needs this call before the dialog is shown: the constructor leaves the
    // fields empty and m_version at 0. A new street has nothing to read and succeeds at once.
    return m_id == 0 || ReadEdited([&] { return showStored(); }, QStringLiteral("Улицата вече няма в регистъра"));
}

bool TfrmAddStreetF::showStored()
{
    // The fields and m_version are replaced together, so the version belongs to the text last
    // read. If the street is gone, both stay as they were.
    StreetRecord s;
    if (!m_store.street(m_id, s))
        return false;
    edPrefix->setText(s.prefix);
    edName->setText(s.name);
    m_version = s.version;
    return true;
}

void TfrmAddStreetF::btnOKClick()
{
    // Both parts are required here, while the state of the button follows the name alone.
    if (edPrefix->text().isEmpty() || edName->text().isEmpty())
        return;
    StreetRecord s;
    s.id = m_id;
    s.prefix = edPrefix->text();
    s.name = edName->text();
    s.allName = StreetFullName(s.prefix, s.name, cb1->isChecked());
    s.version = m_version;
    // The limits of the two fields (5 and 30) do not cover what is added when the full name is put
    // together, so the result is measured again, without outer spaces: 35 characters pass, 36 do
    // not.
    if (s.allName.trimmed().size() > kFullNameLength) {
        ShowPlainMessage(QStringLiteral("Името на улица надхвърля допустимия брой от 30 символа"));
        edName->setFocus();
        return;
    }
    // The dialog closes only when the save succeeds; otherwise it stays open for another attempt.
    if (SaveEdited(
            this, m_id, [&] { return m_store.insertStreet(s); }, [&] { m_store.updateStreet(s); },
            [&] { return showStored(); }, QStringLiteral("улица ") + s.allName.trimmed(), QStringLiteral("Error in modify Streets\n")))
        accept();
}
