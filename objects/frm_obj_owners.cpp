/*
 * Provides two dialogs, one for the owners of an object and one for the representatives of an
 * owner, on a shared base with toolbar, caption, grid and details label. Both load their list
 * through reopen, and the details label follows the current row. The grid's read transaction lasts
 * as long as its rows, so they are cleared before a reload and when the dialog ends; values needed
 * afterwards must be read first. After a change made through the store or an edit form the list is
 * loaded again.
 */
#include "frm_obj_owners.h"

#include "auth/access.h"
#include "data/datam.h"
#include "frm_owner_forms.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "objects.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The name after the colon must equal the key in the hash that RefreshList passes to reopen.
const char kOwners[] = "Select * from ShowObjOwnersMain(:nObjId)";
const char kRepresentatives[] = "Select * from ShowOregPerOwner(:n)";

// Ends the grid's read transaction with its rows.
void finish(grid::GridView *view)
{
    view->model()->clear();
}

} // namespace

// --- OwnerListForm ------------------------------------------------------------------

OwnerListForm::OwnerListForm(const QString &title, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(title);
    m_layout = new QVBoxLayout(this);
    m_bar = new WrappingToolBar(this);
    m_layout->addWidget(m_bar);
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_caption);
    grid = new grid::GridView(this);
    // Rows are known by RID in both dialogs, but it means different things: the link of owner to
    // object in the owners' list, the person in the representatives' list.
    grid->setKeyField(QStringLiteral("RID"));
    m_layout->addWidget(grid, 1);
    lblDetails = new QLabel(this);
    m_layout->addWidget(lblDetails);
}

// Covers a form destroyed without passing through done. The grid is a child widget and is deleted
// only after this body.
OwnerListForm::~OwnerListForm()
{
    finish(grid);
}

// accept and reject both end here, so this is where the rows go. Whoever needs a value from the
// grid has to take it before calling accept.
void OwnerListForm::done(int r)
{
    finish(grid);
    QDialog::done(r);
}

// The old read transaction is ended before the new one starts. Failures are left to the callers,
// which wrap RefreshList in guarded.
void OwnerListForm::reopen(const char *sql, const QVariantHash &parameters)
{
    finish(grid);
    grid->open(Datam->db, QString::fromUtf8(sql), parameters);
    grid->table()->setFocus();
}

// Builds one line for each pair; a null field marks a heading, shown as caption alone. With no row
// the captions stay and the values are empty, so the label keeps its layout. A phone of " 123 "
// gives "Тел. 123".
void OwnerListForm::showDetailLines(int row, const QList<QPair<const char *, const char *>> &lines)
{
    QStringList shown;
    for (const auto &[caption, field] : lines) {
        if (!field) {
            shown.append(QString::fromUtf8(caption));
            continue;
        }
        const QVariant v = row >= 0 ? grid->model()->rawValue(row, QString::fromLatin1(field)) : QVariant();
        shown.append(QStringLiteral("%1 %2").arg(QString::fromUtf8(caption), v.toString().trimmed()));
    }
    lblDetails->setText(shown.join(QLatin1Char('\n')));
}

// --- TfrmObjOwnersF -----------------------------------------------------------------

TfrmObjOwnersF::TfrmObjOwnersF(int mobjId, const QString &description, QWidget *parent)
    : OwnerListForm(QStringLiteral("Собственици на обекта"), description, parent)
    , m_mobjId(mobjId)
    , m_description(description)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNew = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Добави собственик"));
    sbEdit = AddAction(m_bar, QStringLiteral("Редакция"));
    sbDelete = AddAction(m_bar, QStringLiteral("Премахни"));
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    sbFooter = AddAction(m_bar, QStringLiteral("Общо"), QStringLiteral("Покажи/скрий реда с броя"));
    pnlDescription = m_caption;

    using grid::Footer;
    grid->setColumns({
        {.field = QStringLiteral("ROKIND"), .title = QStringLiteral("V"), .width = 40, .footer = Footer::Text,
         .footerText = QStringLiteral("Общо лица"),
         .valueTexts = {{QStringLiteral("0"), QStringLiteral("ФЛ")}, {QStringLiteral("1"), QStringLiteral("ЮЛ")},
                        {QStringLiteral("2"), QStringLiteral("ЧФЛ")}}},
        {.field = QStringLiteral("REGN"), .title = QStringLiteral("1"), .group = QStringLiteral("Егн/Енч"), .width = 100,
         .footer = Footer::Count},
        {.field = QStringLiteral("RODNOM"), .title = QStringLiteral("2"), .group = QStringLiteral("Данъчен N:"), .width = 100},
        {.field = QStringLiteral("ROBULSTAT"), .title = QStringLiteral("3"), .group = QStringLiteral("Булстат"), .width = 110},
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("4"), .group = QStringLiteral("Собственик/Съсобственик"),
         .width = 300},
    });
    lblDetails->setWordWrap(true);
    btnOreg = new QPushButton(QStringLiteral("Представляващи търговеца >>"), this);
    m_layout->addWidget(btnOreg);
    resize(760, 560);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmObjOwnersF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmObjOwnersF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmObjOwnersF::sbDeleteClick);
    connect(sbPrint, &QAction::triggered, this, &TfrmObjOwnersF::sbPrintClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(btnOreg, &QPushButton::clicked, this, &TfrmObjOwnersF::btnOregClick);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmObjOwnersF::showDetails);
    connect(grid, &grid::GridView::rowActivated, this, [this] { accept(); });
    guarded([this] { RefreshList(); });
    // Needed when the load fails: RefreshList then leaves before its own call, and the captions
    // would be absent.
    showDetails(grid->currentRow());
}

void TfrmObjOwnersF::RefreshList()
{
    reopen(kOwners, {{QStringLiteral("nObjId"), m_mobjId}});
    // A reopened list may have no row or the same row number as before, so the details are not
    // left to the row signal alone.
    showDetails(grid->currentRow());
}

// The owner's id, not the row's key, which is the link. 0 means no row.
int TfrmObjOwnersF::currentOwnerId() const
{
    return grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("ROOWNERSID")).toInt() : 0;
}

int TfrmObjOwnersF::currentKind() const
{
    // No row gives -1, because 0 is already the kind of a natural person.
    return grid->currentRow() >= 0 ? grid->currentValue(QStringLiteral("ROKIND")).toInt() : -1;
}

void TfrmObjOwnersF::relocate(const QVariant &key)
{
    // Reloads and then returns to the row; an invalid key or a failed load leaves out the second
    // step.
    if (guarded([this] { RefreshList(); }) && key.isValid())
        grid->locate(key);
}

void TfrmObjOwnersF::showDetails(int row)
{
    // The heading and the trader's own lines follow the owner's kind: a person has no register data.
    const bool trader = row >= 0 && grid->model()->rawValue(row, QStringLiteral("ROKIND")).toInt() == 1;
    QList<QPair<const char *, const char *>> lines{
        {"Вид на лицето:", "ROKINDNAME"},
        {trader ? "ДАННИ ЗА СОБСТВЕНИК ЕТ ИЛИ Ю.Л." : "ДАННИ ЗА СОБСТВЕНИК ФИЗИЧЕСКО ЛИЦЕ", nullptr},
        {"Област", "ROREGIONNAME"},
        {"Община", "ROOBSTNAME"},
        {"Населено място", "RONASMENAME"},
        {"Ул./Бул./ N:", "ROADDR"},
        {"Пощ.код", "RPOSTALCODE"},
        {"Тел.", "RPHONE"},
    };
    if (trader)
        lines.append({{"Булстат", "ROBULSTAT"},
                      {"Фирмено дело", "ROFDELO"},
                      {"Съдебна рег. окр.съд", "RONAMECOURTREG"},
                      {"Вид търговец", "RNAMEORVID"}});
    showDetailLines(row, lines);
}

void TfrmObjOwnersF::sbNewClick()
{
    if (AccessDenied(1))
        return;
    // The owner forms give back no link key: the link the list did not have before is the new one.
    QVariantList before;
    // Keys are collected before the form opens and compared after the reload: with 5 and 8 before
    // and 5, 8 and 11 after, 11 becomes current. If nothing was added, no key is new and no row is
    // located.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        before.append(grid->model()->keyOf(row));
    AddNewOwner(m_mobjId);
    if (!guarded([this] { RefreshList(); }))
        return;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QVariant key = grid->model()->keyOf(row);
        if (!before.contains(key)) {
            grid->locate(key); // the new owner current
            return;
        }
    }
}

void TfrmObjOwnersF::sbEditClick()
{
    if (AccessDenied(2) || grid->currentRow() < 0)
        return;
    // All three are read before a form opens. The forms take the owner's id, while the way back
    // needs the link's key.
    const QVariant key = grid->currentKey();
    const int ownerId = currentOwnerId();
    const int kind = currentKind();
    if (kind == 0 && ownerId > 0)
        EdtPerson(ownerId);
    else if (kind == 1 && ownerId > 0)
        EdtFirma(ownerId);
    relocate(key);
}

void TfrmObjOwnersF::sbDeleteClick()
{
    if (AccessDenied(2) || grid->currentRow() < 0)
        return;
    if (!Confirm(QStringLiteral("Потвърдете премахването на лицето")))
        return;
    // The key removes the link between owner and object, so the owner's id must not be passed
    // here.
    const int linkId = grid->currentKey().toInt();
    guarded([&] { m_store.unlink(linkId); });
    guarded([this] { RefreshList(); });
}

void TfrmObjOwnersF::sbPrintClick()
{
    if (grid->model()->rowCount() == 0) {
        ShowInfo(QStringLiteral("Няма записи за печат"));
        return;
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Set again for each print, with the description kept from the constructor; the empty strings
    // stand for blank lines.
    grid->setHeadingLines({Datam->MunicipalityName(), QString(), QStringLiteral("Собственици на обекта"), QString(),
                                QStringLiteral("за обект: ") + m_description});
    grid->setFootingLines({QString(), QStringLiteral("Дата: ") + today});
    grid->printPreview();
}

void TfrmObjOwnersF::btnOregClick()
{
    // Kinds below 1 are stopped here: 0 is a natural person and -1 means no row.
    if (grid->currentRow() < 0 || currentKind() < 1)
        return;
    const QVariant key = grid->currentKey();
    // The picked id is not used: the window is opened here to view and edit the representatives.
    ChooseOregPerOwner(currentOwnerId(),
                       QStringLiteral("Към Фирма:%1").arg(grid->currentValue(QStringLiteral("RONAME")).toString()));
    relocate(key);
}

// --- TfrmOregPerOwnersF -------------------------------------------------------------

TfrmOregPerOwnersF::TfrmOregPerOwnersF(int ownerId, const QString &caption, QWidget *parent)
    : OwnerListForm(QStringLiteral("Представители на собственик - стопански субект"), caption, parent)
    , m_ownerId(ownerId)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbNew = AddAction(m_bar, QStringLiteral("Нов"), QStringLiteral("Добави лице"));
    sbEdit = AddAction(m_bar, QStringLiteral("Редакция"));
    sbDelete = AddAction(m_bar, QStringLiteral("Изтрива"));
    grid->setColumns({
        {.field = QStringLiteral("REGN"), .title = QStringLiteral("Егн/Енч"), .width = 100},
        {.field = QStringLiteral("RONAME"), .title = QStringLiteral("Трите имена"), .width = 260},
        {.field = QStringLiteral("RKINDPERSONNAME"), .title = QStringLiteral("Вид на лицето"), .width = 160},
    });
    resize(620, 480);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbNew, &QAction::triggered, this, &TfrmOregPerOwnersF::sbNewClick);
    connect(sbEdit, &QAction::triggered, this, &TfrmOregPerOwnersF::sbEditClick);
    connect(sbDelete, &QAction::triggered, this, &TfrmOregPerOwnersF::sbDeleteClick);
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmOregPerOwnersF::showDetails);
    connect(grid, &grid::GridView::rowActivated, this, [this](int row) {
        // Read before accept, which clears the grid through done.
        m_result = grid->model()->rawValue(row, QStringLiteral("RID")).toInt();
        accept();
    });
    guarded([this] { RefreshList(); });
}

void TfrmOregPerOwnersF::RefreshList()
{
    reopen(kRepresentatives, {{QStringLiteral("n"), m_ownerId}});
    showDetails(grid->currentRow());
}

void TfrmOregPerOwnersF::showDetails(int row)
{
    showDetailLines(row, {
                             {"Област", "ROREGIONNAME"},
                             {"Община", "ROOBSTNAME"},
                             {"Населено място", "RONASMENAME"},
                             {"Бул./Ул./ ...N:", "ROADDR"},
                             {"Пощенски код", "RPOSTALCODE"},
                             {"Телефон", "RPHONE"},
                             {"Факс", "RFAX"},
                             {"Ел. поща", "REMAIL"},
                         });
}

void TfrmOregPerOwnersF::sbNewClick()
{
    // EditOreg gives back the id, so no comparison of keys is needed as in the owners' list. 0 or
    // less leaves the row as the refresh set it.
    const int id = EditOreg(0, m_ownerId);
    if (guarded([this] { RefreshList(); }) && id > 0)
        grid->locate(id); // the new representative current
}

void TfrmOregPerOwnersF::sbEditClick()
{
    if (AccessDenied(2) || grid->currentRow() < 0)
        return;
    // Kept across the reload. The owner's id below comes from the row itself, not from m_ownerId.
    const QVariant key = grid->currentKey();
    EditOreg(key.toInt(), grid->currentValue(QStringLiteral("ROWNERS_ID")).toInt());
    if (guarded([this] { RefreshList(); }))
        grid->locate(key);
}

void TfrmOregPerOwnersF::sbDeleteClick()
{
    if (AccessDenied(3) || grid->currentRow() < 0)
        return;
    if (!Confirm(QStringLiteral("Сигурни ли сте, че желаете да премахнете: ")
                 + grid->currentValue(QStringLiteral("RONAME")).toString()))
        return;
    const int id = grid->currentKey().toInt();
    PersonInUse use = PersonInUse::No;
    // deleteOreg reports in its result what stands in the way. That result is looked at only if
    // the call succeeded, and a removal without obstacles shows no message.
    if (guarded([&] { use = m_store.deleteOreg(id); })) {
        if (use == PersonInUse::Documents)
            ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам издадени документи! Ако "
                                       "желаете да премахнете задължително това лице моля обадете се на Администратора "
                                       "или първо посочете друго лице в документите"));
        else if (use == PersonInUse::Applications)
            ShowWarning(QStringLiteral("Не мога да премахна лицето, защото по него намирам входящи заявления! Ако "
                                       "желаете да премахнете задължително това лице моля обадете се на Администратора "
                                       "или първо посочете друго лице в заявленията"));
    }
    guarded([this] { RefreshList(); });
}

// --- opening routines -----------------------------------------------------------------

void ShowObjOwners(int mobjId, const QString &description)
{
    // Modal, with the exit code unused: an activated row just closes the window.
    TfrmObjOwnersF form(mobjId, description, QApplication::activeWindow());
    form.exec();
}

std::optional<int> ChooseOregPerOwner(int ownerId, const QString &caption)
{
    TfrmOregPerOwnersF form(ownerId, caption, QApplication::activeWindow());
    // A pick counts only with a positive id; closing the window or an id of 0 gives nullopt, so
    // callers need no check of their own.
    if (form.exec() != QDialog::Accepted || form.result() <= 0)
        return std::nullopt;
    return form.result();
}
