#include "frm_req_to_work.h"

#include "changed_document_card.h"
#include "data/datam.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "incoming.h"
#include "request_gaps.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "widgets/date_line_edit.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kNotForWork[] = "Входящият документ е със статус непозволяващ да го изберете за работа";
const char kCannotWithdraw[] = "Входящото заявление е със статус непозволяващ да го оттеглите";
const char kCannotRefuse[] = "Входящото заявление е със статус непозволяващ да го откажете";

grid::GridColumns workColumns()
{
    return {
        requestgaps::column(),
        {.field = QStringLiteral("RR_IN"), .title = QStringLiteral("Вх.Номер"), .width = 100,
         .footer = grid::Footer::Text, .footerText = QStringLiteral("Брой")},
        {.field = QStringLiteral("RR_DATE"), .title = QStringLiteral("От дата"), .width = 80,
         .format = QStringLiteral("dd.MM.yyyy"), .footer = grid::Footer::Count},
        {.field = QStringLiteral("RREQKINDNAME"), .title = QStringLiteral("Предмет"), .width = 260},
        {.field = QStringLiteral("RNAMEMANAGER"), .title = QStringLiteral("Заявител"), .width = 220},
        {.field = QStringLiteral("RNAMEMANAGEREGN"), .title = QStringLiteral("Егн"), .width = 90},
    };
}

bool isIssuingKind(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == 10;
}

} // namespace

TfrmReqToWorkF::TfrmReqToWorkF(SearchStatement statement, const QString &description, QWidget *parent)
    : RegisterForm(QStringLiteral("Входящи документи за обработка"), parent, QStringLiteral("RRUNIQ"), GridAt::Later)
    , m_store(Datam->db)
    , m_statement(std::move(statement))
{
    menu = new QMenuBar(this);
    QMenu *actions = menu->addMenu(QStringLiteral("Действие"));
    actShow = actions->addAction(QStringLiteral("Покажи входящ документ"));
    actProcess = actions->addAction(QStringLiteral("Обработка на документ"));
    actWithdraw = actions->addAction(QStringLiteral("Оттегляне на документ"));
    actRefuse = actions->addAction(QStringLiteral("Отказ на вх.документ"));
    actions->addSeparator();
    actExit = actions->addAction(QStringLiteral("Изход"));
    m_layout->setMenuBar(menu);

    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbChoose = AddAction(m_bar, QStringLiteral("Избор"), QStringLiteral("Обработка на документ"));
    sbShow = AddAction(m_bar, QStringLiteral("Вх.док."), QStringLiteral("Покажи входящ документ"));
    sbSearch = AddAction(m_bar, QStringLiteral("Търси..."));
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));

    lblFilter = new QLabel(this);
    lblFilter->setTextFormat(Qt::RichText);
    lblFilter->setText(QStringLiteral("<b>Филтър: </b>") + description.toHtmlEscaped());
    m_layout->addWidget(lblFilter);
    addGrid();
    grid->setColumns(workColumns());
    lblKind = new QLabel(QStringLiteral("Предмет:"), this);
    m_layout->addWidget(lblKind);
    resize(900, 560);

    for (QAction *a : {actExit, sbExit})
        connect(a, &QAction::triggered, this, &QDialog::reject);
    for (QAction *a : {actProcess, sbChoose})
        connect(a, &QAction::triggered, this, &TfrmReqToWorkF::actProcessClick);
    // Enter or a double click on a row takes it to work, as "Избор" does.
    connect(grid, &grid::GridView::rowActivated, this, &TfrmReqToWorkF::actProcessClick);
    for (QAction *a : {actShow, sbShow})
        connect(a, &QAction::triggered, this, &TfrmReqToWorkF::actShowClick);
    connect(actWithdraw, &QAction::triggered, this, &TfrmReqToWorkF::actWithdrawClick);
    connect(actRefuse, &QAction::triggered, this, &TfrmReqToWorkF::actRefuseClick);
    connect(sbSearch, &QAction::triggered, this, &TfrmReqToWorkF::sbSearchClick);
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(grid, &grid::GridView::currentRowChanged, this, [this](int row) {
        lblKind->setText(QStringLiteral("Предмет: ")
                         + (row >= 0 ? grid->currentValue(QStringLiteral("RREQKINDNAME")).toString().trimmed() : QString()));
    });
    refreshGuarded();
}

void TfrmReqToWorkF::RefreshList()
{
    grid->open(Datam->db, m_statement.sql, m_statement.parameters);
    grid->table()->setFocus();
}

std::optional<RequestState> TfrmReqToWorkF::currentState()
{
    std::optional<RequestState> s;
    const int runiq = currentId();
    if (!guarded([&] { s = m_store.state(runiq); }))
        return std::nullopt;
    if (!s) {
        // Removed by another station: the list shows it no more.
        ShowWarning(QStringLiteral("Входящият документ не е намерен. Вероятно е премахнат от друга работна станция"));
        refreshGuarded();
    }
    return s;
}

QString TfrmReqToWorkF::currentDescription() const
{
    return QStringLiteral("Вх.N:%1/%2")
        .arg(grid->currentValue(QStringLiteral("RR_IN")).toString().trimmed(),
             grid->currentValue(QStringLiteral("RR_DATE")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

void TfrmReqToWorkF::actShowClick()
{
    const int runiq = currentId();
    if (runiq <= 0)
        return;
    ShowRequestCard(runiq);
    relocate(runiq);
}

void TfrmReqToWorkF::actProcessClick()
{
    const int runiq = currentId();
    if (runiq <= 0)
        return;
    const std::optional<RequestState> s = currentState();
    if (!s || s->kind.value_or(-1) < 0)
        return;
    if (!s->mobjId) {
        ShowWarning(QStringLiteral("Не сте избрали /въвели обект по документа"));
        return;
    }
    if (*s->mobjId == 0) {
        ShowWarning(QStringLiteral("Не сте избрали /въвели обект по документа "));
        return;
    }
    const int kind = *s->kind;
    if (isIssuingKind(kind)) {
        if (!s->isWaiting())
            ShowWarning(QString::fromUtf8(kNotForWork));
        else
            ProcessRequest(runiq);
    } else if (kind >= 5 && kind <= 9) {
        const int docId = s->docId.value_or(0);
        if (docId == 0) {
            ShowWarning(QStringLiteral("Не сте асоциирали издаден документ към този входящ документ"));
            return;
        }
        // The status first: nothing is written for a request that no longer waits.
        if (!s->isWaiting()) {
            ShowWarning(QString::fromUtf8(kNotForWork));
        } else {
            // The object joins the document, committed, before its card shows the document.
            if (kind != 7 || guarded([&] { m_store.addObjectToDoc(docId, *s->mobjId); }))
                ShowChangedDocumentCard(docId);
        }
    }
    relocate(runiq);
}

void TfrmReqToWorkF::actWithdrawClick()
{
    decideCurrent(kCannotWithdraw, WithdrawRequest);
}

void TfrmReqToWorkF::actRefuseClick()
{
    decideCurrent(kCannotRefuse, RefuseRequest);
}

void TfrmReqToWorkF::decideCurrent(const char *notWaiting, void (*decide)(int, const QString &))
{
    const int runiq = currentId();
    if (runiq <= 0)
        return;
    const QString description = currentDescription();
    const std::optional<RequestState> s = currentState();
    if (!s)
        return;
    if (!s->isWaiting())
        ShowWarning(QString::fromUtf8(notWaiting));
    else
        decide(runiq, description);
    relocate(runiq);
}

void TfrmReqToWorkF::sbSearchClick()
{
    const std::optional<ChosenRequest> found = SearchRequest();
    if (found && found->runiq > 0)
        grid->locate(found->runiq); // a request the list does not hold leaves it where it was
    grid->table()->setFocus();
}

// --- the refusal and the withdrawal ------------------------------------------------

RequestActDialog::RequestActDialog(int runiq, const QString &title, const QString &description, QWidget *parent)
    : QDialog(parent), m_store(Datam->db), m_runiq(runiq)
{
    setWindowTitle(title);
    edDescription = new QLineEdit(description, this);
    edDescription->setEnabled(false);
    Edit4 = new widgets::DateLineEdit(this);
    Edit3 = MaxLengthEdit(80, this);
}

void RequestActDialog::build(QLineEdit *number, const QString &dateCaption, const QString &reasonCaption)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Данни за входящ документ"), edDescription);
    if (number)
        form->addRow(QStringLiteral("Номер на документ:"), number);
    form->addRow(dateCaption, Edit4);
    form->addRow(reasonCaption, Edit3);
    layout->addLayout(form);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, sizeHint().height());
    (number ? static_cast<QWidget *>(number) : Edit4)->setFocus();
}

void RequestActDialog::decide(const QString &question, const QString &notWaiting,
                              const std::function<bool(const RequestAct &)> &write, QLineEdit *number)
{
    if (!passes({{!Edit4->isValidOrEmpty(), Edit4->problem(), Edit4}}))
        return;
    if (!Confirm(question))
        return;
    Edit4->normalize();
    const RequestAct act{number ? number->text() : QString(), Edit4->text(), Edit3->text()};
    bool changed = false;
    if (!guarded([&] { changed = write(act); },
                 QStringLiteral("Промените по входящия документ не са записани.\nError in Update Request\n")))
        return; // the dialog stays open with what was typed
    if (!changed) {
        // Another station decided the request meanwhile: nothing was written.
        ShowWarning(notWaiting);
        reject();
        return;
    }
    accept();
}

TfrmReqNOf::TfrmReqNOf(int runiq, const QString &description, QWidget *parent)
    : RequestActDialog(runiq, QStringLiteral("Отказ на входящ документ"), description, parent)
{
    Edit2 = MaxLengthEdit(15, this);
    build(Edit2, QStringLiteral("Дата на документа"), QStringLiteral("Описание на причината за отказа"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmReqNOf::btnOkClick);
}

void TfrmReqNOf::btnOkClick()
{
    decide(QStringLiteral("Сигурни ли сте в Отказа! След това действие нямате възможност да обработвате отказаното "
                          "заявление"),
           QString::fromUtf8(kCannotRefuse), [this](const RequestAct &a) { return m_store.refuse(m_runiq, a); }, Edit2);
}

TfrmReqOutf::TfrmReqOutf(int runiq, const QString &description, QWidget *parent)
    : RequestActDialog(runiq, QStringLiteral("Оттегляне на входящ документ"), description, parent)
{
    build(nullptr, QStringLiteral("Дата на оттегляне"), QStringLiteral("Описание на причината за оттеглянето"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmReqOutf::btnOkClick);
}

void TfrmReqOutf::btnOkClick()
{
    decide(QStringLiteral("Потвърдете оттеглянето! След това действие нямате възможност да обработвате "
                          "оттегленото заявление"),
           QString::fromUtf8(kCannotWithdraw), [this](const RequestAct &a) { return m_store.withdraw(m_runiq, a); },
           nullptr);
}
