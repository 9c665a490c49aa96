/*
 * Asks how an issued document is to be looked for and runs the search by the document's own data.
 * Two free functions open the dialogs modally over the active window and turn a cancelled one into
 * nullopt, so a caller gets either a number or nothing. In the search dialog the typed values are
 * gathered into criteria, the criteria build one statement with bound parameters, and that
 * statement goes to openResult of the base dialog.
 */
#include "frm_srch_doc.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "request_store.h"
#include "requests.h"
#include "ui/form_pieces.h"
#include "util/messages.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// --- TfrmGEtMethodSrchF -------------------------------------------------------------

TfrmGEtMethodSrchF::TfrmGEtMethodSrchF(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избор на критерии за търсене на издаден документ"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Желая за търсене да използвам"), this));
    cbMethod = new QComboBox(this);
    // The position of an item is the number method() returns, so the order of these two calls is
    // part of the answer: adding an item before them or swapping them changes what the callers are
    // told.
    cbMethod->addItem(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Данни за Лиценз,разрешително,удостоверение"));
    cbMethod->addItem(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Данни за лице извършващо дейността"));
    cbMethod->setCurrentIndex(0);
    layout->addWidget(cbMethod);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmGEtMethodSrchF::method() const
{
    return cbMethod->currentIndex();
}

std::optional<int> ChooseDocSearchMethod()
{
    TfrmGEtMethodSrchF form(QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.method();
}

// --- TfrmSrchDocF -------------------------------------------------------------------

SearchStatement IssuedDocCriteria::statement() const
{
    // The fixed condition lets each criterion be a mere addition: with only the number "15" typed,
    // RDocNum=:pDocNum is the one condition added, and with nothing set none is.
    CriteriaBuilder b(QStringLiteral("Select * from AllDocs where Rid>0"));
    if (kind.isValid())
        b.add(QStringLiteral("RKindDoc=:pKindDoc"), QStringLiteral("pKindDoc"), kind);
    if (!number.isEmpty())
        b.add(QStringLiteral("RDocNum=:pDocNum"), QStringLiteral("pDocNum"), number);
    // The day is bound as its midnight, so the equality finds values of RDocDate_D that carry no
    // time of day.
    if (date.isValid())
        b.add(QStringLiteral("RDocDate_D=:pDocDate"), QStringLiteral("pDocDate"), QDateTime(date, QTime(0, 0)));
    return b.statement();
}

TfrmSrchDocF::TfrmSrchDocF(QWidget *parent)
    : SearchDialog(QStringLiteral("Търси документ"), QStringLiteral("Критерии за търсене"), parent)
{
    btnPick->setText(QStringLiteral("Потвърди"));
    dblK = new widgets::LookupCombo(this);
    criteria->addRow(QStringLiteral("Вид документ"), dblK);
    edtDocNum = MaxLengthEdit(15, this);
    criteria->addRow(QStringLiteral("Документ N:"), edtDocNum);
    edtDocDAte = new widgets::DateLineEdit(this);
    criteria->addRow(QStringLiteral("Издаден на:"), edtDocDAte);
    grid->setColumns({
        {.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("Документ N:"), .width = 100},
        {.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("Издаден на"), .width = 80},
        {.field = QStringLiteral("RNM"), .title = QStringLiteral("Мес."), .width = 40},
        {.field = QStringLiteral("RNY"), .title = QStringLiteral("Год."), .width = 50},
        {.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("Вид на документа"), .width = 200},
        {.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("Статус на документа"), .width = 140},
    });
    guarded([this] {
        dblK->load(Datam->db, RequestStore::docKindsStatement(), QStringLiteral("ID"), {QStringLiteral("NAME")});
    });
    // Comes last because it touches the three criteria fields created above.
    clearCriteria();
}

void TfrmSrchDocF::clearCriteria()
{
    dblK->setKeyValue(QVariant());
    edtDocNum->clear();
    edtDocDAte->clear();
    edtDocNum->setFocus();
}

void TfrmSrchDocF::runSearch()
{
    const QString dateText = edtDocDAte->text().trimmed();
    IssuedDocCriteria c;
    c.kind = dblK->keyValue();
    c.number = edtDocNum->text();
    // A text that IsDateText refuses is no criterion here: typed alone it ends with this message,
    // while beside a kind or a number it goes on to the date warning below.
    if (!c.kind.isValid() && c.number.isEmpty() && !IsDateText(dateText)) {
        ShowInfo(QStringLiteral("Нищо не сте избрали за търсене"));
        return;
    }
    // A date is looked for as a real date: "31.02.2024" or "12.03.20" find nothing by chance.
    if (!dateText.isEmpty()) {
        c.date = widgets::DateTextValidator::parse(dateText);
        // One test looks at the text, the other at the day parsed from it. A refused date stops
        // the search; leaving it out silently would widen the result.
        if (!IsDateText(dateText) || !c.date.isValid()) {
            ShowWarning(QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг"));
            edtDocDAte->setFocus();
            return;
        }
    }
    openResult(c.statement());
}

std::optional<int> SearchIssuedDoc()
{
    TfrmSrchDocF form(QApplication::activeWindow());
    // An accepted dialog must also hold a positive result; zero or less is answered like a cancel.
    if (form.exec() != QDialog::Accepted || form.result() <= 0)
        return std::nullopt;
    return form.result();
}
