/*
 * Builds the dialog for the register report, turns its choices into a condition and prints the
 * result. Ticking a filter box loads its lookup from the database, and a chosen region in turn
 * loads its settlements. btnOkClick takes the condition from checkedCondition, makes a query of it
 * and hands that to runReport, which reads no widget and so can also print a query prepared
 * elsewhere. The template is opened before the data, because its fields decide which columns are
 * read.
 */
#include "frm_prepare_spr.h"

#include "data/datam.h"
#include "register_report_print.h"
#include "report/printed_columns.h"
#include "report/rtf_report.h"
#include "ui/form_pieces.h"
#include "ui/print_choice.h"
#include "ui/wait_forms.h"
#include "util/messages.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The position in this list is the month number, so the order must stay: 0 is no choice, 1 is
// January and 12 is December. checkedCondition uses the index directly as the month.
const QStringList kMonths{QStringLiteral("Неизбран"), QStringLiteral("Януари"),   QStringLiteral("Февруари"),
                          QStringLiteral("Март"),     QStringLiteral("Април"),    QStringLiteral("Май"),
                          QStringLiteral("Юни"),      QStringLiteral("Юли"),      QStringLiteral("Август"),
                          QStringLiteral("Септември"), QStringLiteral("Октомври"), QStringLiteral("Ноември"),
                          QStringLiteral("Декември")};

QComboBox *monthBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItems(kMonths);
    // QDate counts months from 1, which matches kMonths: in March the index is 3, "Март".
    box->setCurrentIndex(QDate::currentDate().month());
    return box;
}

// Any four-digit year: the dialog must not stop working after some decade.
QSpinBox *yearBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(1900, 9999);
    box->setSuffix(QStringLiteral(" г."));
    box->setValue(QDate::currentDate().year());
    return box;
}

// Both an invalid variant and a null value mean that no row is picked. A key of 0 is a real choice
// and passes.
bool chosen(const QVariant &key) { return key.isValid() && !key.isNull(); }

} // namespace

// The store is bound to Datam->db here, so Datam must exist before the dialog is created.
TfrmPrepareSprF::TfrmPrepareSprF(QWidget *parent) : QDialog(parent), m_store(Datam->db)
{
    setWindowTitle(QStringLiteral("Избор за генериране на справка"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Можете да комбинирате по Ваш избор предложените Ви условия по долу."), this);
    heading->setWordWrap(true);
    heading->setFrameShape(QFrame::Panel);
    layout->addWidget(heading);

    cbHasSrok = new QCheckBox(QStringLiteral("Хронологичен период"), this);
    layout->addWidget(cbHasSrok);
    gb = new QGroupBox(this);
    auto *period = new QGridLayout(gb);
    nm1 = monthBox(gb);
    ny1 = yearBox(gb);
    nm2 = monthBox(gb);
    ny2 = yearBox(gb);
    period->addWidget(new QLabel(QStringLiteral("От Месец"), gb), 0, 0);
    period->addWidget(nm1, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("Год."), gb), 0, 2);
    period->addWidget(ny1, 0, 3);
    period->addWidget(new QLabel(QStringLiteral("До месец"), gb), 1, 0);
    period->addWidget(nm2, 1, 1);
    period->addWidget(new QLabel(QStringLiteral("Год."), gb), 1, 2);
    period->addWidget(ny2, 1, 3);
    // Matches the unticked cbHasSrok at the start; the toggled signal keeps the two in step
    // afterwards.
    gb->setEnabled(false);
    layout->addWidget(gb);

    cbE = new QCheckBox(QStringLiteral("За населено място"), this);
    dblR = new widgets::LookupCombo(this);
    dblE = new widgets::LookupCombo(this);
    edPrefix = new QLineEdit(this);
    // Display only: the prefix follows the chosen settlement and is never typed in.
    edPrefix->setEnabled(false);
    edPrefix->setMaximumWidth(60);
    auto *place = new QHBoxLayout;
    place->addWidget(dblR, 1);
    place->addWidget(edPrefix);
    place->addWidget(dblE, 1);
    layout->addWidget(cbE);
    layout->addLayout(place);

    cbKindDoc = new QCheckBox(QStringLiteral("Вид документ"), this);
    dblK = new widgets::LookupCombo(this);
    cbS = new QCheckBox(QStringLiteral("Статус на документ"), this);
    DblS = new widgets::LookupCombo(this);
    cbSrok = new QCheckBox(QStringLiteral("Само срочни документи"), this);
    layout->addWidget(cbKindDoc);
    layout->addWidget(dblK);
    layout->addWidget(cbS);
    layout->addWidget(DblS);
    layout->addWidget(cbSrok);
    QHBoxLayout *buttons = OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this);
    // Each of these buttons goes through btnOkClick with its own delivery, so the same checks
    // apply however the report is sent.
    const QList<QPushButton *> choice = printChoiceButtons(this, [this](report::Delivery d) { btnOkClick(d); });
    btnPdf = choice.value(0);
    btnPrinter = choice.value(1);
    buttons->insertWidget(1, btnPdf);
    buttons->insertWidget(2, btnPrinter);
    layout->addLayout(buttons);
    // Nothing is loaded yet. The region, kind and status lookups open with their boxes, the
    // settlement only once a region is chosen.
    for (QWidget *lookup : {static_cast<QWidget *>(dblR), static_cast<QWidget *>(dblE), static_cast<QWidget *>(dblK),
                            static_cast<QWidget *>(DblS)})
        lookup->setEnabled(false);

    // toggled also fires when code sets the box, while clicked, used for the three lookup boxes
    // below, fires only on a click. Calling setChecked on those would change the tick without
    // loading the list; click() does both.
    connect(cbHasSrok, &QCheckBox::toggled, gb, &QWidget::setEnabled);
    connect(cbE, &QCheckBox::clicked, this, &TfrmPrepareSprF::cbEClick);
    connect(dblR, &widgets::LookupCombo::keyChanged, this, &TfrmPrepareSprF::dblRChange);
    // Column 1 is NASMEPREFIX, the second of the shown columns that dblRChange passes to load.
    // Changing their order there changes what appears here.
    connect(dblE, &widgets::LookupCombo::keyChanged, this,
            [this] { edPrefix->setText(chosen(dblE->keyValue()) ? dblE->shownText(1).trimmed() : QString()); });
    connect(cbKindDoc, &QCheckBox::clicked, this,
            [this] { cbLookupClick(cbKindDoc, dblK, RegisterReportStore::kindsStatement()); });
    connect(cbS, &QCheckBox::clicked, this,
            [this] { cbLookupClick(cbS, DblS, RegisterReportStore::statusesStatement()); });
    // The lambda drops the checked flag of the signal, so the default delivery, Open, applies.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPrepareSprF::cbLookupClick(QCheckBox *box, widgets::LookupCombo *lookup, const QString &sql)
{
    if (box->isChecked())
        guarded([&] { lookup->load(Datam->db, sql, QStringLiteral("ID"), {QStringLiteral("NAME")}); });
    else
        lookup->clear();
    // Ticking the box must not pick a row by itself: the filter has no effect until the clerk
    // chooses one.
    lookup->setKeyValue(QVariant());
    lookup->setEnabled(box->isChecked());
}

// Whichever way the box went, the settlement is emptied and closed first, because it belongs to a
// region that is about to be reset.
void TfrmPrepareSprF::cbEClick()
{
    dblE->clear();
    dblE->setEnabled(false);
    edPrefix->clear();
    if (cbE->isChecked()) {
        guarded([&] {
            dblR->load(Datam->db, RegisterReportStore::regionsStatement(), QStringLiteral("REGIONCODE"),
                       {QStringLiteral("REGIONNAME")});
        });
    } else {
        dblR->clear();
    }
    dblR->setKeyValue(QVariant());
    dblR->setEnabled(cbE->isChecked());
}

// The old settlements go before the new ones are read, so a settlement of the previous region
// cannot stay selected.
void TfrmPrepareSprF::dblRChange()
{
    dblE->clear();
    edPrefix->clear();
    const QVariant region = dblR->keyValue();
    if (chosen(region)) {
        guarded([&] {
            dblE->load(Datam->db, RegisterReportStore::settlementsStatement(), QStringLiteral("NASMECODE"),
                       {QStringLiteral("NASMENAME"), QStringLiteral("NASMEPREFIX"), QStringLiteral("NASMEALLNAME")},
                       {{QStringLiteral("RegionCode"), region}});
        });
    }
    dblE->setKeyValue(QVariant());
    dblE->setEnabled(chosen(region));
}

// The period is required and the other choices only narrow the report. Nothing is returned unless
// all the period checks pass.
std::optional<RegisterReportCondition> TfrmPrepareSprF::checkedCondition()
{
    RegisterReportCondition c;
    c.fromMonth = nm1->currentIndex();
    c.fromYear = ny1->value();
    c.toMonth = nm2->currentIndex();
    c.toYear = ny2->value();
    const bool monthsChosen = c.fromMonth > 0 && c.toMonth > 0;
    // The whole list is evaluated before passes runs, so monthsChosen has to keep the date
    // comparison away from month 0. A period from May 2024 to March 2024 is refused.
    if (!passes({{!cbHasSrok->isChecked(), "Избери хронологичен период за справката", cbHasSrok},
                 {c.fromMonth < 1, "Избери начален месец", nm1},
                 {c.toMonth < 1, "Избери краен месец", nm2},
                 {monthsChosen && c.toDate() < c.fromDate(), "Избрали сте некоректен хронологичен период", nm2}}))
        return std::nullopt;
    // A ticked box with no row chosen adds no condition and does not stop the report. A region
    // alone does not narrow it either, since only the settlement key is read.
    if (cbE->isChecked() && chosen(dblE->keyValue())) {
        c.settlement = dblE->keyValue().toString();
        c.settlementName = dblE->shownText().trimmed();
    }
    if (cbKindDoc->isChecked() && chosen(dblK->keyValue())) {
        c.kind = dblK->keyValue().toInt();
        c.kindName = dblK->shownText().trimmed();
    }
    if (cbS->isChecked() && chosen(DblS->keyValue())) {
        c.status = DblS->keyValue().toInt();
        c.statusName = DblS->shownText().trimmed();
    }
    c.termOnly = cbSrok->isChecked();
    return c;
}

void TfrmPrepareSprF::btnOkClick(report::Delivery delivery)
{
    const std::optional<RegisterReportCondition> c = checkedCondition();
    if (!c)
        return;
    runReport(BuildRegisterReport(*c), delivery);
    // Lets events that queued up during the run, such as repaints, be handled before the click
    // returns.
    QApplication::processEvents();
}

// The path is filled in only after a successful execute; every earlier exit leaves it empty.
QString TfrmPrepareSprF::runReport(const RegisterReportQuery &query, report::Delivery delivery)
{
    QString written;
    guarded([&] {
        report::RtfReport run(QStringLiteral("Regspr.Rtf"),
                              report::reportFileName(QStringLiteral("Регистър на издадените документи")),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        if (!outputDirectory.isEmpty())
            run.setOutputDirectory(outputDirectory);
        if (!templateDirectories.isEmpty())
            run.setTemplateDirectories(templateDirectories);
        // Only the columns the template prints are read.
        RegisterReportBands bands(m_store.read(query, report::columnsToRead(run.fieldNames())));
        // The return leaves only the lambda, so the caller gets an empty path and no document is
        // produced.
        if (bands.documentCount() == 0) {
            ShowWarning(QStringLiteral("Няма Данни за печат според направения от Вас избор"));
            return;
        }
        // The shared progress window, moved on now and then: every document would slow the run.
        TFGauge *gauge = run.templatePath().isEmpty() ? nullptr : FGauge;
        // The gauge is null when the run has no template path, so every use of it is tested.
        if (gauge)
            gauge->start(bands.documentCount());
        // The gauge moves at each multiple of 250, so at 250 and 500 of 600 documents. User input
        // is held back during these updates, or a click could start a second run inside this one.
        bands.attach(run, m_store.ownerLine(), query.description, [gauge](int record) {
            if (gauge && record % 250 == 0) {
                gauge->Bar->setValue(record);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
        // The destructor hides the gauge whether execute returns or throws, so the progress window
        // does not stay behind.
        struct GaugeCloser
        {
            TFGauge *gauge;
            ~GaugeCloser()
            {
                if (gauge)
                    gauge->hide();
            }
        } closer{gauge};
        if (run.execute(this))
            written = run.outputPath();
    });
    return written;
}
