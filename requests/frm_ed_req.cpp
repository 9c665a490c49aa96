/*
 * Edits the incoming number and date of a request, and shows the request kinds with their
 * templates. TfrmEdReqF keeps the record as loaded, changes a copy on OK and hands that to
 * setNumber. A number already taken is treated apart from other errors: the dialog warns and stays
 * open. EditRequestNumber shows the editor only when the constructor could load the request.
 */
#include "frm_ed_req.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "db/fberror.h"
#include "ui/changed_record.h"
#include "ui/form_pieces.h"
#include "util/messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// --- TfrmEdReqF ---------------------------------------------------------------------

TfrmEdReqF::TfrmEdReqF(int runiq, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Данни за заявлението"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // As wide as the column: a longer number could never be saved.
    edtR_in = MaxLengthEdit(15, this);
    form->addRow(QStringLiteral("Вх.номер"), edtR_in);
    edtR_date = new QDateEdit(this);
    edtR_date->setCalendarPopup(true);
    edtR_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("Вх.дата"), edtR_date);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &TfrmEdReqF::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // When the read fails or finds nothing, m_request stays empty, and isLoaded() reports that to
    // the caller.
    guarded([&] { showStored(runiq); });
}

bool TfrmEdReqF::showStored(int runiq)
{
    // Assigned before the test, so a request removed since the last read also empties m_request,
    // and btnOkClick then does nothing.
    m_request = m_store.load(runiq);
    if (!m_request)
        return false;
    edtR_in->setText(m_request->number.isValid() ? m_request->number.toString() : QString());
    // A QDateEdit cannot be empty, so a request without a valid date starts with today's, and OK
    // saves that date unless it is changed.
    edtR_date->setDate(m_request->date.isValid() ? m_request->date : QDate::currentDate());
    return true;
}

void TfrmEdReqF::btnOkClick()
{
    if (!m_request)
        return;
    // The columns not edited here go along as loaded, and m_request keeps the stored state if the
    // save fails.
    RequestRecord r = *m_request;
    r.number = edtR_in->text();
    r.date = edtR_date->date();
    // The unique key keeps two requests from sharing a number and date: the clerk corrects it.
    bool duplicate = false;
    // A duplicate is noted in the flag instead of thrown on, so for guardedSave the write ends
    // normally; every other database error passes through to it.
    const auto save = [&] {
        try {
            m_store.setNumber(r);
        } catch (const fb::Error &e) {
            if (!IsDuplicateRequestNumber(e))
                throw;
            duplicate = true;
        }
    };
    // Uses r.runiq because showStored replaces m_request and may leave it empty.
    if (!guardedSave(this, save, [&] { return showStored(r.runiq); }))
        return;
    // Must follow guardedSave, as a duplicate does not count as a failure there. Nothing was
    // saved: the typed number and date stay in the fields for correction.
    if (duplicate) {
        ShowWarning(DuplicateRequestText(r.number.toString(), r.date));
        edtR_in->setFocus();
        return;
    }
    accept();
}

int EditRequestNumber(int runiq)
{
    TfrmEdReqF form(runiq, QApplication::activeWindow());
    // The order matters: an editor that could not load is never run. The result is the request's
    // id after a save and 0 otherwise.
    if (!form.isLoaded() || form.exec() != QDialog::Accepted)
        return 0;
    return runiq;
}

QString DuplicateRequestText(const QString &number, const QDate &date)
{
    // Number 123 of 5 March 2024 reads "123/05.03.2024". Both texts go into one arg() call, so a
    // "%2" typed within the number is not replaced.
    return QStringLiteral("За въведените от Вас вх.N: %1/%2 намирам вече заведен входящ документ! Моля проверете и "
                          "коригирайте данните по новия входящ документ!")
        .arg(number, date.toString(QStringLiteral("dd.MM.yyyy")));
}

// --- TfrmReqKindF -------------------------------------------------------------------

TfrmReqKindF::TfrmReqKindF(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Видове входящи документи и шаблони за печат"));
    auto *layout = new QVBoxLayout(this);
    grid = new grid::GridView(this);
    // The key field and the columns are set before the grid is opened at the end of the
    // constructor.
    grid->setKeyField(QStringLiteral("ID"));
    grid->setColumns({
        {.field = QStringLiteral("TEMPLATE_RTF"), .title = QStringLiteral("Файл-шаблон"), .width = 110},
        {.field = QStringLiteral("NAME"), .title = QStringLiteral("Вид на входящ документ"), .width = 420},
    });
    layout->addWidget(grid, 1);
    auto *note = new QLabel(QStringLiteral("Всеки вид входящ документ се отпечатва от RTF шаблон с показаното име. "
                                           "Шаблонът може да се редактира с текстообработваща програма и трябва да "
                                           "се намира в папката на програмата."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    row->addWidget(btnExit);
    layout->addLayout(row);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 420);
    guarded([this] { grid->open(Datam->db, QStringLiteral("Select * from ReqKind Order by Id")); });
}

void TfrmReqKindF::done(int r)
{
    // QDialog leads accepting, rejecting and closing the window all through done(), so clearing
    // the list here covers each of these ways out.
    grid->model()->clear(); // ends the list's read transaction
    QDialog::done(r);
}

void ShowRequestKinds()
{
    TfrmReqKindF form(QApplication::activeWindow());
    form.exec();
}
