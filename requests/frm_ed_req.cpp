#include "frm_ed_req.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/form_pieces.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// --- TfrmEdReqF ---------------------------------------------------------------------

TfrmEdReqF::TfrmEdReqF(const RequestNumber &current, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Данни за заявлението"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // As wide as the column: a longer number could never be saved.
    edtR_in = MaxLengthEdit(15, this);
    edtR_in->setText(current.number);
    form->addRow(QStringLiteral("Вх.номер"), edtR_in);
    edtR_date = new QDateEdit(this);
    edtR_date->setCalendarPopup(true);
    edtR_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edtR_date->setDate(current.date.isValid() ? current.date : QDate::currentDate());
    form->addRow(QStringLiteral("Вх.дата"), edtR_date);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

RequestNumber TfrmEdReqF::edited() const
{
    return {edtR_in->text(), edtR_date->date()};
}

std::optional<RequestNumber> EditRequestNumber(const RequestNumber &current)
{
    TfrmEdReqF form(current, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.edited();
}

QString DuplicateRequestText(const QString &number, const QDate &date)
{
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
    grid->model()->clear(); // ends the list's read transaction
    QDialog::done(r);
}

void ShowRequestKinds()
{
    TfrmReqKindF form(QApplication::activeWindow());
    form.exec();
}
