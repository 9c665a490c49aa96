/*
 * Builds the two dialogs that issue a document on an application and edit an issued one, over a
 * base that owns the common fields, their checks and the copy into a DocOutRecord. Each derived
 * constructor reads its data through m_store and fills m_numbering, which the format button then
 * uses. On OK the number is checked first, then the shared fields, then the clerk confirms, and
 * only then is fillRecord called and the record written. The dialog is accepted only after a
 * successful write, so a failed or refused one leaves the entered text for another try.
 */
#include "frm_doc_out.h"

#include "data/datam.h"
#include "reports/reports.h"
#include "ui/changed_record.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "ui/status_news.h"
#include "util/numbers_dates.h"
#include "widgets/date_line_edit.h"
#include "widgets/lookup_combo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWithoutTerm = QStringLiteral("Документът е безсрочен");
const QString kWithTerm = QStringLiteral("Документът е срочен");
const QString kBadDate = QStringLiteral("Невалидна дата! Формата за дата е дд.мм.гггг");

// A longer text is refused with the field's limit named, never cut.
FieldCheck fitsColumn(QLineEdit *field, int maxLength, const QString &caption)
{
    // The first value is true when the check fails. A text of exactly maxLength passes: with a
    // limit of 15, 15 characters are accepted and 16 give a message naming both 15 and 16.
    return {field->text().size() > maxLength,
            QStringLiteral("Полето \"%1\" допуска най-много %2 знака, а въведените са %3")
                .arg(caption)
                .arg(maxLength)
                .arg(field->text().size()),
            field};
}

} // namespace

DocOutDialog::DocOutDialog(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_store(Datam->db)
{
    setWindowTitle(title);
    lblKind = new QLabel(this);
    lblKind->setAlignment(Qt::AlignCenter);
    QFont bold = lblKind->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblKind->setFont(bold);

    edtDocNum = new QLineEdit(this);
    btnFormat = new QPushButton(QStringLiteral("Формат"), this);
    btnFormat->setToolTip(QStringLiteral("Форматиране на номера по настройките на вида документ"));
    edtDocDate = new widgets::DateLineEdit(this);
    HasSrokCombo = new QComboBox(this);
    // The order counts: index 1 means a term, and fillRecord, the checks and both derived dialogs
    // test for that index. Filling the empty box selects index 0, which agrees with
    // showTerm(false) at the end of the constructor.
    HasSrokCombo->addItems({kWithoutTerm, kWithTerm});
    lblToDate = new QLabel(QStringLiteral("Документът е в сила до дата:"), this);
    edtToDate = new widgets::DateLineEdit(this);
    edtNote = new QLineEdit(this);

    grpWorkTime = new QGroupBox(QStringLiteral("За Разрешително за удължено време"), this);
    auto *hours = new QFormLayout(grpWorkTime);
    edtWorkTimeAm = new QLineEdit(grpWorkTime);
    edtWorkTimePm = new QLineEdit(grpWorkTime);
    hours->addRow(QStringLiteral("Работно време преди обяд"), edtWorkTimeAm);
    hours->addRow(QStringLiteral("Работно време след обяд"), edtWorkTimePm);

    m_numberRow = new QHBoxLayout;
    m_numberRow->addWidget(edtDocNum, 1);
    m_numberRow->addWidget(btnFormat);
    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("Номер на документа"), m_numberRow);
    m_form->addRow(QStringLiteral("Издаден на дата"), edtDocDate);
    m_form->addRow(QStringLiteral("Валидност"), HasSrokCombo);
    m_form->addRow(lblToDate, edtToDate);
    m_form->addRow(QStringLiteral("Забележка"), edtNote);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblKind);
    layout->addLayout(m_form);
    layout->addWidget(grpWorkTime);
    layout->addStretch();
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    resize(520, 380);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFormat, &QPushButton::clicked, this, &DocOutDialog::btnFormatClick);
    // Nothing to format without digits: the button says so instead of doing nothing.
    const auto followNumber = [this] {
        const bool digits = numberToFormat() > 0;
        btnFormat->setEnabled(digits);
        btnFormat->setToolTip(digits ? QStringLiteral("Форматиране на номера по настройките на вида документ")
                                     : QStringLiteral("Въведете номер с цифри, за да бъде форматиран"));
    };
    connect(edtDocNum, &QLineEdit::textChanged, this, followNumber);
    // Inside this constructor the virtual numberToFormat still resolves to the base version; later
    // text changes reach the override of the finished dialog.
    followNumber();
    showTerm(false);
}

int DocOutDialog::numberToFormat() const
{
    return DocNumDigits(edtDocNum->text());
}

void DocOutDialog::btnFormatClick()
{
    edtDocNum->setText(FormatDocNum(m_numbering.prefix, numberToFormat(), m_numbering.lenOfNum, m_numbering.fillChar));
}

void DocOutDialog::showTerm(bool hasTerm)
{
    lblToDate->setVisible(hasTerm);
    edtToDate->setVisible(hasTerm);
}

bool DocOutDialog::sharedFieldsPass()
{
    // Normalizing comes first because every check in the list below is evaluated while the list is
    // being built.
    edtDocDate->normalize();
    edtToDate->normalize();
    return passes({fitsColumn(edtDocNum, 15, QStringLiteral("Номер на документа")),
                   {!edtDocDate->date().isValid(), kBadDate, edtDocDate},
                   {HasSrokCombo->currentIndex() == 1 && !edtToDate->isValidOrEmpty(), kBadDate, edtToDate},
                   fitsColumn(edtWorkTimeAm, 25, QStringLiteral("Работно време преди обяд")),
                   fitsColumn(edtWorkTimePm, 25, QStringLiteral("Работно време след обяд")),
                   fitsColumn(edtNote, 100, QStringLiteral("Забележка"))});
}

// Overwrites only the fields both dialogs show. Kind, status and id are the caller's: issuing sets
// the kind beforehand, editing starts from the loaded record.
void DocOutDialog::fillRecord(DocOutRecord &doc) const
{
    doc.docNum = edtDocNum->text();
    doc.docDate = edtDocDate->dayText();
    doc.hasTerm = HasSrokCombo->currentIndex() == 1;
    // Without a term an invalid QDate replaces any end date, so turning a document from termed to
    // termless drops its old date on save.
    doc.toDate = doc.hasTerm ? edtToDate->date() : QDate();
    doc.workTimeAm = edtWorkTimeAm->text();
    doc.workTimePm = edtWorkTimePm->text();
    doc.note = edtNote->text();
}

// --- TfrmDocOutF ---------------------------------------------------------------

TfrmDocOutF::TfrmDocOutF(int runiq, QWidget *parent)
    : DocOutDialog(QStringLiteral("Издаване на документ"), parent)
{
    btnGenerate = new QToolButton(this);
    btnGenerate->setText(QStringLiteral("..."));
    btnGenerate->setToolTip(QStringLiteral("Генериране на пореден номер за вида документ"));
    m_numberRow->insertWidget(1, btnGenerate);
    connect(btnGenerate, &QToolButton::clicked, this, &TfrmDocOutF::btnGenerateClick);
    // The numbers already given help the clerk choose the next one.
    btnMissingNumbers = new QPushButton(QStringLiteral("Анализ на номера на документи"), this);
    btnLastNumbers = new QPushButton(QStringLiteral("Последни номера на документи"), this);
    auto *analysis = new QHBoxLayout;
    analysis->addWidget(btnMissingNumbers);
    analysis->addWidget(btnLastNumbers);
    analysis->addStretch();
    m_form->addRow(analysis);
    connect(btnMissingNumbers, &QPushButton::clicked, this, [] { ShowMissingNumbers(); });
    connect(btnLastNumbers, &QPushButton::clicked, this, [] { ShowLastNumbers(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmDocOutF::btnOkClick);
    // "Документът е срочен" proposes a year from the issue date each time it is chosen.
    connect(HasSrokCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        showTerm(index == 1);
        // The proposal is 365 days, not a calendar year: 10.01.2024 gives 09.01.2025 because
        // 29.02.2024 lies between, while 10.03.2025 gives 10.03.2026. With an invalid issue date
        // the end date is left as it is.
        if (index == 1 && edtDocDate->date().isValid())
            edtToDate->setDate(edtDocDate->date().addDays(365));
    });

    guarded([&] {
        // If this read fails, m_application stays empty; the dialog still opens, and btnOkClick
        // refuses to issue.
        DocOutStore::Opening opening = m_store.opening(runiq);
        m_application = opening.application;
        m_numbering = opening.numbering;
    });
    const int kind = m_application ? DocKindOfReqKind(m_application->reqKind) : -1;
    lblKind->setText(m_numbering.name);
    edtDocDate->setDate(QDate::currentDate());
    grpWorkTime->setEnabled(kind == 2);
    edtDocNum->setFocus();
}

int TfrmDocOutF::numberToFormat() const
{
    // A number drawn from the counter wins over the digits in the box: after drawing 57,
    // formatting works from 57.
    return m_generated >= 1 ? m_generated : DocOutDialog::numberToFormat();
}

void TfrmDocOutF::btnGenerateClick()
{
    if (m_numbering.kind < 0 || m_numbering.name.isNull())
        return;
    // The question comes first so that declining it draws no number; a failed draw leaves both
    // m_generated and the box untouched.
    if (!Confirm(QStringLiteral("Моля потвърдете генерирането на пореден номер за вида документ"), ConfirmDefault::Yes))
        return;
    int next = 0;
    if (!guarded([&] { next = Datam->NextDocNumber(m_numbering.kind); }))
        return;
    // Set before the text, because setText runs the textChanged handler, which reads m_generated
    // through numberToFormat.
    m_generated = next;
    edtDocNum->setText(QString::number(next));
    news::tell(QStringLiteral("Пореден номер %1 е запазен за %2").arg(next).arg(m_numbering.name.trimmed()));
}

void TfrmDocOutF::btnOkClick()
{
    if (!passes({{edtDocNum->text().isEmpty(), "Въведете номер на документа", edtDocNum}}) || !sharedFieldsPass())
        return;
    // A kind of application that no document is issued on: nothing to issue, and no
    // pretending that something was.
    if (!m_application || m_numbering.kind < 0 || m_numbering.kind >= 6) {
        // Kinds 0 to 5 go on; -1 and 6 stop here. The test for m_application also covers a failed
        // opening read and guards the dereference in the issue call below.
        ShowWarning(QStringLiteral("По този входящ документ не се издава документ от вид, който програмата издава"));
        return;
    }
    const QString number = edtDocNum->text();
    const int year = edtDocDate->date().year();
    const QString used = m_numbering.continuous
        ? QStringLiteral("За този вид документ сте въвели номер %1 .Въведете различен номер на документа").arg(number)
        : QStringLiteral("За %1 г. за този вид документ сте въвели номер %2 .Въведете различен номер на документа")
              .arg(year)
              .arg(number);
    bool inUse = false;
    // A lookup that fails ends the attempt; an unanswered question is not taken for a free number.
    if (!guarded([&] { inUse = m_store.numberUsed(m_numbering.kind, number, year); }))
        return;
    if (inUse) {
        ShowWarning(used);
        edtDocNum->setFocus();
        return;
    }
    if (!Confirm(QStringLiteral("Моля потвърдете издаването на документа"), ConfirmDefault::Yes))
        return;
    DocOutRecord doc;
    doc.kind = m_numbering.kind;
    fillRecord(doc);
    // A number another station took meanwhile is the clerk's to change, not a failure.
    bool numberTaken = false;
    // NumberInUse is caught inside the callback so that guarded does not report it as an error;
    // other exceptions pass through to guarded.
    const auto issue = [&] {
        try {
            // m_issuedId is assigned only when issue returns; an exception leaves it 0, and the
            // test after the call relies on that. The last argument tells the store whether this
            // dialog drew a number.
            m_issuedId = m_store.issue(doc, *m_application, m_generated >= 1);
        } catch (const NumberInUse &) {
            numberTaken = true;
        }
    };
    guarded(issue, QStringLiteral("Документът не е издаден: нищо не е записано.\nError in Insert New Doc\n"));
    if (numberTaken) {
        ShowWarning(used);
        edtDocNum->setFocus();
        return;
    }
    if (m_issuedId > 0) {
        news::numberIssued(number, m_numbering.name.trimmed());
        accept();
    }
}

// --- TfrmEdDocOutF -------------------------------------------------------------

TfrmEdDocOutF::TfrmEdDocOutF(int docId, QWidget *parent)
    : DocOutDialog(QStringLiteral("Редакция на документ"), parent)
{
    cbStatus = new widgets::LookupCombo(this);
    // Row 2 falls after number (0) and issue date (1), so status stands above validity.
    m_form->insertRow(2, QStringLiteral("Статус на документа"), cbStatus);
    connect(btnOk, &QPushButton::clicked, this, &TfrmEdDocOutF::btnOkClick);
    // Choosing a term only shows the end date here; no date is proposed over the stored one.
    connect(HasSrokCombo, &QComboBox::currentIndexChanged, this, [this](int index) { showTerm(index == 1); });

    guarded([&] {
        // The statuses must be in the list before showStored selects one by key.
        cbStatus->setRows(m_store.statuses());
        if (showStored(docId))
            m_numbering = m_store.numbering(m_doc->kind);
    });
    enableCommand(btnOk, m_doc.has_value(), QStringLiteral("Документът не е намерен: няма какво да се запише"));
    edtDocNum->setFocus();
}

bool TfrmEdDocOutF::showStored(int docId)
{
    m_doc = m_store.load(docId);
    if (!m_doc)
        return false;
    lblKind->setText(m_doc->kindName);
    edtDocNum->setText(m_doc->docNum);
    // A stored date that is no date is shown as it is, and must be corrected before a save.
    if (m_doc->docDate.isValid() || !m_doc->docDate.unparsed.isEmpty())
        edtDocDate->setDayText(m_doc->docDate);
    else
        edtDocDate->setDate(QDate::currentDate());
    edtNote->setText(m_doc->note);
    // Changing the index fires the handler connected in the constructor, which shows or hides the
    // end date. An unchanged index 0 fires nothing, but the base constructor has already hidden
    // the field.
    HasSrokCombo->setCurrentIndex(m_doc->hasTerm ? 1 : 0);
    edtToDate->setDate(m_doc->toDate);
    edtWorkTimeAm->setText(m_doc->workTimeAm);
    edtWorkTimePm->setText(m_doc->workTimePm);
    cbStatus->setKeyValue(m_doc->status);
    return true;
}

void TfrmEdDocOutF::btnOkClick()
{
    if (!passes({{edtDocNum->text().isEmpty(), "Въведете номер на документа", edtDocNum},
                 {!cbStatus->keyValue().isValid(), "Моля изберете статус на документа", cbStatus}})
        || !sharedFieldsPass())
        return;
    if (!Confirm(QStringLiteral("Моля потвърдете записа на данни за документа"), ConfirmDefault::Yes))
        return;
    // Starting from the loaded record keeps the id and whatever else the form does not show;
    // fillRecord then replaces the shared fields.
    DocOutRecord doc = *m_doc;
    fillRecord(doc);
    doc.status = cbStatus->keyValue().toInt();
    // The second callback reloads the stored record into the fields. It takes the id from the
    // local copy, since showStored replaces m_doc.
    if (guardedSave(this, [&] { m_store.save(doc); }, [&] { return showStored(doc.id); },
                    QStringLiteral("Промените по документа не са записани.\nError in Update Doc\n"))) {
        news::saved(QStringLiteral("документ N ") + doc.docNum);
        accept();
    }
}
