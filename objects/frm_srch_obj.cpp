/*
 * Modal dialogs that turn typed criteria into a statement, list the matching rows and hand the id
 * of one picked row back to the caller. SearchDialog holds the shared flow: the search button
 * reaches the subclass's runSearch, which checks its criteria and calls openResult, and a pick
 * stores the row's RID and closes the dialog. The search by object data needs one statement, while
 * the owner and operator searches first resolve a person through firstId and then list what
 * belongs to that id. The functions at the end run one dialog each and return the id or nothing.
 */
#include "frm_srch_obj.h"

#include "data/datam.h"
#include "db/query.h"
#include "frm_owner_forms.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "report/print_text.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"
#include "widgets/text_edits.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kSettlements[] = "Select * from GetMyObst Order by RnasmeNAme";
const char kStreets[] = "Select * from Streets Order by STREETNAME";
const char kOwnerKinds[] = "Select * from KindOwner Order by Id";
// The lists that depend on a person take the id found by firstId as n, so the key passed to
// openResult must be spelled like the parameter here.
const char kObjectsOfOwner[] = "Select * from ViewOwnersobj(:n) Order by Rnum";
const char kObjectsOfOperator[] = "Select * from ViewOmanagersobj(:n) Order by Rnum";
const char kDocsOfOperator[] = "Select * from Docs_to_Omanager(:n)";
const char kOperator[] = "Select * from ShowOmanagers(:pId)";

// The length limit keeps longer input out of the field. With upper set, the validator is created
// as a child of the edit, so Qt deletes it together with the edit.
QLineEdit *textEdit(int maxLength, bool upper, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    if (upper)
        e->setValidator(new widgets::UpperCaseValidator(e));
    return e;
}

QString sql(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// --- SearchDialog ---------------------------------------------------------------

SearchDialog::SearchDialog(const QString &title, const QString &groupTitle, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(groupTitle, this);
    criteria = new QFormLayout(group);
    layout->addWidget(group);
    auto *row = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("Търси"), this);
    btnAgain = new QPushButton(QStringLiteral("Отново"), this);
    btnPick = new QPushButton(QStringLiteral("Избери"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    row->addWidget(btnSearch);
    row->addWidget(btnAgain);
    row->addStretch();
    row->addWidget(btnPick);
    row->addWidget(btnExit);
    layout->addLayout(row);
    grid = new grid::GridView(this);
    // Each statement shown in this grid must return an RID column, because btnPickClick reads the
    // id under that name for objects and documents alike.
    grid->setKeyField(QStringLiteral("RID"));
    layout->addWidget(grid, 1);
    lblDetails = new QLabel(this);
    layout->addWidget(lblDetails);
    resize(640, 520);

    // Enter in the criteria searches; only a click clears them or closes the form.
    for (QPushButton *b : {btnAgain, btnPick, btnExit})
        b->setAutoDefault(false);
    btnSearch->setDefault(true);
    connect(btnSearch, &QPushButton::clicked, this, &SearchDialog::btnSearchClick);
    connect(btnAgain, &QPushButton::clicked, this, &SearchDialog::btnAgainClick);
    connect(btnPick, &QPushButton::clicked, this, &SearchDialog::btnPickClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row takes the same path as the pick button, so both go through the checks in
    // btnPickClick.
    connect(grid, &grid::GridView::rowActivated, this, &SearchDialog::btnPickClick);
}

// Covers a dialog that is destroyed without passing through done. The grid and the label are child
// widgets, deleted by the base destructors after this body, so they can still be used here.
SearchDialog::~SearchDialog()
{
    closeResult();
}

// accept and reject both end in this method, so the list is emptied whether a row was picked or
// the search was given up.
void SearchDialog::done(int r)
{
    closeResult();
    QDialog::done(r);
}

// The details line is connected here and not in the base constructor, so that a search with other
// columns, such as the one for documents, does not ask its rows for address fields.
void SearchDialog::useObjectColumns(const QString &numberTitle)
{
    grid->setColumns({
        {.field = QStringLiteral("RNUM"), .title = numberTitle, .width = 70},
        {.field = QStringLiteral("RVIDNAME"), .title = QStringLiteral("Вид обект"), .width = 160},
        {.field = QStringLiteral("RNAME"), .title = QStringLiteral("Име на обекта"), .width = 300},
    });
    connect(grid, &grid::GridView::currentRowChanged, this, &SearchDialog::showObjectDetails);
}

// A negative row means that no row is current, and the line is then emptied instead of keeping the
// previous address.
void SearchDialog::showObjectDetails(int row)
{
    if (row < 0) {
        lblDetails->clear();
        return;
    }
    auto value = [this, row](const char *field) {
        return row >= 0 ? grid->model()->rawValue(row, QString::fromLatin1(field)).toString().trimmed() : QString();
    };
    // Both values go into a single arg call, so a street name that itself contains "%2" is
    // inserted as plain text. A street "Роза" with number 5 gives "Бул./Ул. Роза   N: 5".
    lblDetails->setText(QStringLiteral("Бул./Ул. %1   N: %2").arg(value("RADDR_STREATNAME"), value("RADDR_NUM")));
}

// The old rows and details go first, so a statement that fails to open does not leave an earlier
// result beside the new criteria. The focus then moves to the table so that a row can be chosen
// from the keyboard.
void SearchDialog::openResult(const SearchStatement &s)
{
    closeResult();
    grid->open(Datam->db, s.sql, s.parameters);
    grid->table()->setFocus();
}

void SearchDialog::closeResult()
{
    grid->model()->clear();
    lblDetails->clear(); // no row, no details
}

// Runs the statement in a read scope of its own and looks at the first row only. The keys of the
// parameter hash are the names in the statement, so the order of binding does not matter.
int SearchDialog::firstId(const SearchStatement &s)
{
    fb::ReadScope tr(Datam->db);
    fb::Query q(tr, s.sql);
    for (auto it = s.parameters.cbegin(); it != s.parameters.cend(); ++it)
        q.bind(it.key(), it.value());
    // No row gives 0, which callers can tell from a real key because the person statements select
    // only ID>0.
    const int id = q.execFirst() ? q.toInt(QStringLiteral("ID")) : 0;
    q.close();
    return id;
}

void SearchDialog::btnSearchClick()
{
    guarded([&] { runSearch(); });
}

// clearCriteria resets only what the subclass added, so the shared list and its details are
// emptied here as a separate step.
void SearchDialog::btnAgainClick()
{
    clearCriteria();
    closeResult();
}

// Without a current row, or with a row whose RID is missing or null, nothing happens and the
// dialog stays open.
void SearchDialog::btnPickClick()
{
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const QVariant id = grid->model()->rawValue(row, QStringLiteral("RID"));
    if (!id.isValid() || id.isNull())
        return;
    // The id must be stored before accept, which runs done and so clears the grid it was read
    // from.
    m_result = id.toInt();
    accept();
}

// --- TfrmSrchObjF -----------------------------------------------------------------

TfrmSrchObjF::TfrmSrchObjF(QWidget *parent)
    : SearchDialog(QStringLiteral("Търсене на обект"), QStringLiteral("Критерии за търсене на обект"), parent)
{
    edNum = DigitsEdit(6, this);
    criteria->addRow(QStringLiteral("Номер на обект  "), edNum);
    edName = textEdit(60, false, this);
    criteria->addRow(QStringLiteral("Част от име на обекта"), edName);
    cbStreet = new widgets::LookupCombo(this);
    criteria->addRow(QStringLiteral("Адрес на обекта :  Ул."), cbStreet);
    edAddrNum = textEdit(10, false, this);
    criteria->addRow(QStringLiteral("Номер"), edAddrNum);
    cbNasme = new widgets::LookupCombo(this);
    criteria->addRow(QStringLiteral("Населено място"), cbNasme);
    useObjectColumns(QStringLiteral("N:обект"));
    guarded([&] {
        cbNasme->load(Datam->db, sql(kSettlements), QStringLiteral("RNASMECODE"),
                      {QStringLiteral("RNASMENAME"), QStringLiteral("RNASMEALLNAME")});
        cbStreet->load(Datam->db, sql(kStreets), QStringLiteral("ID"),
                       {QStringLiteral("STREETNAME"), QStringLiteral("PREFIX"), QStringLiteral("STREETALLNAME")});
    });
    // Runs after the lookups are loaded, so the form opens with no street or settlement chosen,
    // whatever loading left selected. A leftover choice would count as a criterion.
    clearCriteria();
    edNum->setFocus();
}

// The number and the settlement code are trimmed, but the name and the address number are passed
// as typed. A blank in front of the name is therefore searched for too: " Роза" becomes the
// pattern "% Роза%". With no settlement chosen the invalid key turns into an empty string, which
// is no criterion.
ObjectCriteria TfrmSrchObjF::criteriaValues() const
{
    return {edNum->text().trimmed(), edName->text(), cbStreet->keyValue(), edAddrNum->text(),
            cbNasme->keyValue().toString().trimmed()};
}

void TfrmSrchObjF::runSearch()
{
    const ObjectCriteria c = criteriaValues();
    // The check comes before openResult, so a search without criteria only warns and leaves the
    // present list in place.
    if (c.isEmpty()) {
        ShowWarning(QStringLiteral("Първо укажете критерия си за търсене на туристически обект"));
        return;
    }
    openResult(c.statement());
}

void TfrmSrchObjF::clearCriteria()
{
    edNum->clear();
    edName->clear();
    // An empty QVariant is the invalid key that ObjectCriteria reads as any street.
    cbStreet->setKeyValue({});
    edAddrNum->clear();
    cbNasme->setKeyValue({});
}

// --- TfrmSrchObjByOF ----------------------------------------------------------------

TfrmSrchObjByOF::TfrmSrchObjByOF(QWidget *parent)
    : SearchDialog(QStringLiteral("Търсене на обект"), QStringLiteral("Критерии за търсене "), parent)
{
    cbKind = new widgets::LookupCombo(this);
    criteria->addRow(QStringLiteral("Вид на собственика"), cbKind);
    edName = textEdit(60, true, this);
    criteria->addRow(QStringLiteral("Част от име на собственика"), edName);
    lblId = new QLabel(QStringLiteral("Егн"), this);
    edId = DigitsEdit(10, this);
    criteria->addRow(lblId, edId);
    useObjectColumns(QStringLiteral("N:Обект"));
    guarded([&] {
        cbKind->load(Datam->db, sql(kOwnerKinds), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    connect(cbKind, &widgets::LookupCombo::keyChanged, this, &TfrmSrchObjByOF::kindChanged);
    // Ends in kindChanged, which puts the search button and the identifier's caption into the
    // state for no chosen kind before the form is shown.
    clearCriteria();
}

// Searching needs a chosen kind because OwnerCriteria::statement uses it to decide which column
// the identifier is compared with. The caption follows the kind as well, and the validity test
// comes first since an invalid key would also convert to 0, the kind of a person.
void TfrmSrchObjByOF::kindChanged()
{
    const QVariant kind = cbKind->keyValue();
    enableCommand(btnSearch, kind.isValid(), QStringLiteral("Изберете вида на лицето"));
    lblId->setText(kind.isValid() && kind.toInt() == 0 ? QStringLiteral("Егн") : QStringLiteral("Дан.Номер"));
}

// Works in two steps: the criteria give one owner id, then the object list is opened for that id.
// If owner 7 is found, kObjectsOfOwner runs with n = 7.
void TfrmSrchObjByOF::runSearch()
{
    const QVariant kind = cbKind->keyValue();
    OwnerCriteria c;
    // An unset kind is passed as -1 and not as 0, which would select persons.
    c.kind = kind.isValid() ? kind.toInt() : -1;
    c.namePrefix = edName->text();
    c.identifier = edId->text().trimmed();
    if (c.isEmpty()) {
        ShowWarning(QStringLiteral("Първо укажете критерия си за търсене собственик на  обекти"));
        return;
    }
    // Emptied before the lookup, so when no owner is found the objects of the previous one do not
    // stay on screen.
    closeResult();
    const int ownerId = firstId(c.statement());
    if (ownerId <= 0) {
        ShowWarning(QStringLiteral("Няма такова лице - собственик"));
        return;
    }
    openResult({sql(kObjectsOfOwner), {{QStringLiteral("n"), ownerId}}});
}

void TfrmSrchObjByOF::clearCriteria()
{
    cbKind->setKeyValue({});
    edName->clear();
    edId->clear();
    // Called directly, so the button and the caption are right even if setting the key emits no
    // change.
    kindChanged();
}

// --- TfrmSrchObjByOMF ----------------------------------------------------------------

TfrmSrchObjByOMF::TfrmSrchObjByOMF(QWidget *parent)
    : SearchDialog(QStringLiteral("Търсене на обект"), QStringLiteral("Критерии за търсене "), parent)
{
    edName = textEdit(60, true, this);
    criteria->addRow(QStringLiteral("Част от име на фирма или физическо лице"), edName);
    edId = DigitsEdit(10, this);
    criteria->addRow(QStringLiteral("Дан.N:/Егн/Енч"), edId);
    edBulstat = textEdit(15, true, this);
    criteria->addRow(QStringLiteral("Булстат"), edBulstat);
    useObjectColumns(QStringLiteral("N:Обект"));
}

// The name is trimmed here, so blanks alone count as no criterion. The name is compared in the
// case typed, as ignoreCase keeps its default, and the edit was created with the upper-case
// validator.
void TfrmSrchObjByOMF::runSearch()
{
    OperatorCriteria c;
    c.namePart = edName->text().trimmed();
    c.taxNumber = edId->text().trimmed();
    c.bulstat = edBulstat->text().trimmed();
    if (c.isEmpty()) {
        ShowWarning(QStringLiteral("Първо укажете критерия си за търсене лице стопанисващо обекта"));
        return;
    }
    closeResult();
    const int operatorId = firstId(c.statement());
    if (operatorId <= 0) {
        ShowWarning(QStringLiteral("Няма такова лице "));
        return;
    }
    // Only the first matching operator is used, so a name part that fits several lists the objects
    // of the one with the lowest ID.
    openResult({sql(kObjectsOfOperator), {{QStringLiteral("n"), operatorId}}});
}

void TfrmSrchObjByOMF::clearCriteria()
{
    edName->clear();
    edId->clear();
    edBulstat->clear();
}

// --- TfrmSrchObjByMF -------------------------------------------------------------------

TfrmSrchObjByMF::TfrmSrchObjByMF(QWidget *parent)
    : SearchDialog(QStringLiteral("Търсене на документ за лице извършващо дейността"), QStringLiteral("Критерии за търсене "),
                   parent)
{
    edName = textEdit(60, false, this);
    criteria->addRow(QStringLiteral("Част от име на фирма/лице извършваща дейността"), edName);
    edId = DigitsEdit(10, this);
    criteria->addRow(QStringLiteral("Дан.Номер/Егн/Енч"), edId);
    edBulstat = textEdit(15, false, this);
    criteria->addRow(QStringLiteral("Булстат"), edBulstat);
    lblOperator = new QLabel(this);
    criteria->addRow(lblOperator);
    grid->setColumns({
        {.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("Документ N:"), .width = 100},
        {.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("Издаден на"), .width = 90},
        {.field = QStringLiteral("RNM"), .title = QStringLiteral("Мес."), .width = 40},
        {.field = QStringLiteral("RNY"), .title = QStringLiteral("Год."), .width = 50},
        {.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("Вид на документа"), .width = 180},
        {.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("Статус на документа"), .width = 140},
    });
    // The shared details line is hidden because this search shows the operator in lblOperator,
    // inside the criteria group.
    lblDetails->hide();
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmSrchObjByMF::showOperator);
}

void TfrmSrchObjByMF::runSearch()
{
    OperatorCriteria c;
    c.namePart = edName->text().trimmed();
    c.taxNumber = edId->text().trimmed();
    c.bulstat = edBulstat->text().trimmed();
    // The name field here has no upper-case validator, so the statement compares both sides in
    // capitals.
    c.ignoreCase = true;
    if (c.isEmpty()) {
        ShowWarning(QStringLiteral("Първо укажете критерия си за търсене "));
        return;
    }
    closeResult();
    lblOperator->clear();
    const int operatorId = firstId(c.statement());
    if (operatorId <= 0) {
        ShowWarning(QStringLiteral("Няма такова лице извършващо дейност"));
        return;
    }
    openResult({sql(kDocsOfOperator), {{QStringLiteral("n"), operatorId}}});
    // Called directly after opening, so the label matches the current row even if the grid emitted
    // no row change. With no current row the label stays empty.
    showOperator(grid->currentRow());
}

// Each change of row reads the operator again by the ROMANAGERS value of that row. A missing row,
// a null key or an operator that is not found leaves the label empty, so it does not show the data
// of another row.
void TfrmSrchObjByMF::showOperator(int row)
{
    const QVariant operatorId = row >= 0 ? grid->model()->rawValue(row, QStringLiteral("ROMANAGERS")) : QVariant();
    if (!operatorId.isValid() || operatorId.isNull()) {
        lblOperator->clear();
        return;
    }
    guarded([&] {
        fb::ReadScope tr(Datam->db);
        fb::Query q(tr, kOperator);
        q.bind(QStringLiteral("pId"), operatorId.toInt());
        if (q.execFirst()) {
            auto v = [&q](const char *f) { return q.str(QString::fromLatin1(f)).trimmed(); };
            lblOperator->setText(QStringLiteral("Фирма: %1   Дан.N:/Егн %2   Булстат: %3   Гр./с/ %4")
                                     .arg(printtext::nameWithLegalForm(v("RONAME"), v("RNAMEINIORVID")), v("RODNOM"),
                                          v("ROBULSTAT"), v("RONASMENAME")));
        } else {
            lblOperator->clear();
        }
        // The query is closed while its read scope tr is still alive.
        q.close();
    });
}

void TfrmSrchObjByMF::clearCriteria()
{
    edName->clear();
    edId->clear();
    edBulstat->clear();
    lblOperator->clear();
}

// --- opening routines ------------------------------------------------------------------

template<typename D>
static std::optional<int> runSearchDialog()
{
    D form(QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // SearchDialog::result hides the QDialog method of the same name, so this is the picked RID
    // and not the dialog code.
    return form.result();
}

std::optional<int> SearchObject()
{
    return runSearchDialog<TfrmSrchObjF>();
}

std::optional<int> SearchObjectByOwner()
{
    return runSearchDialog<TfrmSrchObjByOF>();
}

std::optional<int> SearchObjectByOperator()
{
    return runSearchDialog<TfrmSrchObjByOMF>();
}

// Unlike the three functions above, the returned id belongs to a document row and not to an
// object.
std::optional<int> SearchDocByOperator()
{
    return runSearchDialog<TfrmSrchObjByMF>();
}
