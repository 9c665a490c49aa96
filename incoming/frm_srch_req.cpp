#include "frm_srch_req.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "request_gaps.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"
#include "widgets/text_edits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Number " 123 " without a date gives "123/". Both parts go into one arg() call, so a "%2" inside
// the number is printed as it stands and not replaced by the date.
QString requestNumberText(const QVariant &number, const QVariant &date)
{
    return QStringLiteral("%1/%2").arg(number.toString().trimmed(),
                                       date.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

// --- RequestSearchDialog ------------------------------------------------------------

RequestSearchDialog::RequestSearchDialog(const Captions &c, QWidget *parent)
    : QDialog(parent)
    , m_orderByDate(c.orderByDate)
{
    setWindowTitle(c.title);
    m_layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(c.group, this);
    auto *criteria = new QFormLayout(group);
    Edit1 = MaxLengthEdit(15, this);
    Edit1->setValidator(new widgets::UpperCaseValidator(Edit1));
    criteria->addRow(c.number, Edit1);
    Edit2 = new widgets::DateLineEdit(this);
    criteria->addRow(c.date, Edit2);
    edtEgn = DigitsEdit(10, this);
    criteria->addRow(QStringLiteral("Егн на заявителя"), edtEgn);
    edtOname = MaxLengthEdit(35, this);
    criteria->addRow(QStringLiteral("Част от име на заявителя"), edtOname);
    m_layout->addWidget(group);

    auto *row = new QHBoxLayout;
    btnSearch = new QPushButton(QStringLiteral("Търси"), this);
    btnAgain = new QPushButton(QStringLiteral("Отново"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    row->addWidget(btnSearch);
    row->addWidget(btnAgain);
    row->addStretch();
    row->addWidget(btnExit);
    m_layout->addLayout(row);

    grid = new grid::GridView(this);
    grid->setKeyField(QStringLiteral("RRUNIQ"));
    const QMap<QString, QIcon> statusIcons{
        {QStringLiteral("0"), style()->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("1"), style()->standardIcon(QStyle::SP_DialogApplyButton)},
        {QStringLiteral("2"), style()->standardIcon(QStyle::SP_DialogCancelButton)},
        {QStringLiteral("3"), style()->standardIcon(QStyle::SP_ArrowBack)},
    };
    const grid::GridColumn egn{.field = QStringLiteral("RNAMEMANAGEREGN"),
                               .title = c.egnBeforeName ? QStringLiteral("Егн") : QStringLiteral("Егн "), .width = 90};
    const grid::GridColumn name{.field = QStringLiteral("RNAMEMANAGER"), .title = QStringLiteral("Заявител"),
                                .width = 220};
    grid::GridColumns columns{
        {.field = QStringLiteral("RREQSTATUS"), .title = QStringLiteral("[]"), .width = 28, .icons = statusIcons,
         .iconOnly = true},
        requestgaps::column(),
        {.field = QStringLiteral("RR_IN"), .title = QStringLiteral("Входящ номер"), .width = 100},
        {.field = QStringLiteral("RR_DATE"), .title = QStringLiteral("Вх.дата"), .width = 80,
         .format = QStringLiteral("dd.MM.yyyy")},
    };
    columns << (c.egnBeforeName ? egn : name) << (c.egnBeforeName ? name : egn);
    columns << grid::GridColumn{.field = QStringLiteral("RNASMENAME"), .title = QStringLiteral("Гр./с."), .width = 120}
            << grid::GridColumn{.field = QStringLiteral("RADDR"), .title = QStringLiteral("Адрес"), .width = 200};
    grid->setColumns(columns);
    lblKind = new QLabel(this);
    lblStatus = new QLabel(this);
    lblKind->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resize(820, 560);

    for (QPushButton *b : {btnAgain, btnExit})
        b->setAutoDefault(false);
    btnSearch->setDefault(true);
    connect(btnSearch, &QPushButton::clicked, this, &RequestSearchDialog::search);
    connect(btnAgain, &QPushButton::clicked, this, &RequestSearchDialog::btnAgainClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &grid::GridView::currentRowChanged, this, [this](int r) { currentRowChanged(r); });
    Edit1->setFocus();
}

// Covers a dialog destroyed without passing through done(). The derived part is already gone here,
// so closeResult() reaches only the base currentRowChanged(); the grid and labels are child
// widgets and still live.
RequestSearchDialog::~RequestSearchDialog()
{
    closeResult();
}

// Both accept() and reject() end here, so the rows are gone by the time exec() returns.
void RequestSearchDialog::done(int r)
{
    closeResult();
    QDialog::done(r);
}

QVariant RequestSearchDialog::currentValue(const char *field) const
{
    const int row = grid->currentRow();
    return row >= 0 ? grid->model()->rawValue(row, QString::fromLatin1(field)) : QVariant();
}

// The row number only tells whether there is a row; the texts are read from the grid's own current
// row through currentValue().
void RequestSearchDialog::currentRowChanged(int row)
{
    const bool has = row >= 0;
    lblKind->setText(QStringLiteral("Предмет: ") + (has ? currentValue("RREQKINDNAME").toString().trimmed() : QString()));
    lblStatus->setText(QStringLiteral("Статус: ") + (has ? currentValue("RNAMEREQSTATUS").toString().trimmed() : QString()));
}

bool RequestSearchDialog::search()
{
    // Cleared before anything is checked, so a refused date or a failed query leaves an empty list
    // and not the rows of earlier criteria.
    closeResult();
    RequestCriteria c;
    c.number = Edit1->text();
    // A blank date skips the check and leaves c.date invalid, which means no date criterion.
    // Otherwise normalize() has to come first, because parse() reads the text back from the edit.
    if (!Edit2->text().trimmed().isEmpty()) {
        Edit2->normalize();
        c.date = widgets::DateTextValidator::parse(Edit2->text());
        if (!passes({{!c.date.isValid(), "Невалидна дата! Формата за дата е дд.мм.гггг", Edit2}}))
            return false;
    }
    c.egn = edtEgn->text();
    c.namePart = edtOname->text();
    const SearchStatement s = c.statement(m_orderByDate);
    if (!guarded([&] { grid->open(Datam->db, s.sql, s.parameters); }))
        return false;
    grid->table()->setFocus();
    // Called directly so that the labels and the remove button match the row current after
    // loading, whether or not the view signalled a change.
    currentRowChanged(grid->currentRow());
    return true;
}

void RequestSearchDialog::btnAgainClick()
{
    // The list needs one element type, hence the casts to QLineEdit.
    for (QLineEdit *e : {static_cast<QLineEdit *>(Edit1), static_cast<QLineEdit *>(Edit2), edtEgn, edtOname})
        e->clear();
    closeResult();
    Edit1->setFocus();
}

void RequestSearchDialog::closeResult()
{
    // The model goes first; the call with -1 then blanks the labels and, in the removing dialog,
    // disables the button.
    grid->model()->clear();
    currentRowChanged(-1);
}

// --- TfrmSrchReqF -------------------------------------------------------------------

TfrmSrchReqF::TfrmSrchReqF(QWidget *parent)
    : RequestSearchDialog({QStringLiteral("Търсене на заявление"), QStringLiteral("Критерии за търсене на заявление"),
                           QStringLiteral("Вх. номер"), QStringLiteral("Вх. дата"), true, false},
                          parent)
{
    m_layout->addWidget(grid, 1);
    m_layout->addWidget(lblKind);
    m_layout->addWidget(lblStatus);
    connect(grid, &grid::GridView::rowActivated, this, &TfrmSrchReqF::gridDblClick);
}

void TfrmSrchReqF::gridDblClick(int row)
{
    // A row without a positive RRUNIQ can't be chosen, and the dialog stays open.
    const QVariant runiq = grid->model()->rawValue(row, QStringLiteral("RRUNIQ"));
    if (!runiq.isValid() || runiq.toInt() <= 0)
        return;
    // Has to be stored before accept(), which clears the grid through done(). An empty status
    // becomes 0 here and so counts as waiting for EditChosenRequest().
    m_chosen = ChosenRequest{runiq.toInt(), grid->model()->rawValue(row, QStringLiteral("RREQSTATUS")).toInt(),
                             grid->model()->rawValue(row, QStringLiteral("RREQKIND")).toInt()};
    accept();
}

// --- TfrmSrchRequestF ---------------------------------------------------------------

TfrmSrchRequestF::TfrmSrchRequestF(QWidget *parent)
    : RequestSearchDialog({QStringLiteral("Търсене на входящ документ"), QStringLiteral("Критерии за търсене "),
                           QStringLiteral("Входящ номер"), QStringLiteral("Входяща дата"), false, true},
                          parent)
    , m_store(Datam->db)
{
    m_resultBox = new QGroupBox(QStringLiteral("Резултат"), this);
    auto *box = new QVBoxLayout(m_resultBox);
    auto *top = new QHBoxLayout;
    auto *labels = new QVBoxLayout;
    labels->addWidget(lblStatus);
    labels->addWidget(lblKind);
    top->addLayout(labels, 1);
    btnRemove = new QPushButton(QStringLiteral("Премахни"), this);
    btnRemove->setAutoDefault(false);
    enableCommand(btnRemove, false, QStringLiteral("Изберете заявление от списъка"));
    top->addWidget(btnRemove);
    box->addLayout(top);
    box->addWidget(grid, 1);
    m_layout->addWidget(m_resultBox, 1);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmSrchRequestF::btnRemoveClick);
    // A double click here only closes the dialog, as the clerks know it.
    connect(grid, &grid::GridView::rowActivated, this, &QDialog::reject);
}

void TfrmSrchRequestF::currentRowChanged(int row)
{
    RequestSearchDialog::currentRowChanged(row);
    if (!btnRemove)
        return;
    // Only a waiting request may go; a status left empty is waiting, as the database counts it.
    const QVariant status = currentValue("RREQSTATUS");
    const bool chosen = row >= 0 && currentValue("RRUNIQ").toInt() > 0;
    enableCommand(btnRemove, chosen && (!status.isValid() || status.toInt() == 0),
                  chosen ? QStringLiteral("Премахва се само заявление, което чака разглеждане")
                         : QStringLiteral("Изберете заявление от списъка"));
}

void TfrmSrchRequestF::btnRemoveClick()
{
    const int runiq = currentValue("RRUNIQ").toInt();
    if (runiq <= 0 || !btnRemove->isEnabled())
        return;
    // Taken before the question and the removal, as the messages below still need it once the
    // request is gone.
    const QString number = requestNumberText(currentValue("RR_IN"), currentValue("RR_DATE"));
    if (!Confirm(QStringLiteral("Потвърдете премахването на вх.N:%1").arg(number)))
        return;
    // The list may be older than the register, so the store's answer decides, not the status
    // shown. A database error leaves through guarded() and keeps the list as it was.
    RemovalResult result = RemovalResult::Removed;
    QString statusName;
    if (!guarded([&] { result = m_store.removeWaiting(runiq, &statusName); },
                 QStringLiteral("Грешка при премахване на входящия документ\nError in Deleting Request\n")))
        return;
    if (result == RemovalResult::NotWaiting)
        ShowWarning(QStringLiteral("Входящият документ вх.N:%1 не е премахнат: междувременно е обработен и е със "
                                   "статус „%2“. Премахва се само документ, който чака разглеждане.")
                        .arg(number, statusName));
    else if (result == RemovalResult::NotFound)
        ShowWarning(QStringLiteral("Входящият документ вх.N:%1 вече е премахнат от друга работна станция.").arg(number));
    // Read again after all three outcomes, since each may mean that the list is out of date. It
    // uses the criteria now in the edits, which may differ from those that produced the list.
    search();
}

// --- opening routines -----------------------------------------------------------------

std::optional<ChosenRequest> SearchRequest()
{
    // The result of exec() isn't needed: m_chosen is filled only by activating a valid row, so
    // leaving in another way returns nothing.
    TfrmSrchReqF f;
    f.exec();
    return f.chosen();
}

void RemoveIncoming()
{
    TfrmSrchRequestF f;
    f.exec();
}
