/*
 * Asks for a number of days and lists the documents whose terms expire within them, with printing
 * to a template. The first dialog builds a TermsQuery and passes it to openList, which by default
 * runs the list as a modal window. The list keeps that query for its whole life: it fills the
 * grid, supplies the text above the details and is read again for printing. Moving through the
 * grid reloads the details of the operator, its representative and the object.
 */
#include "frm_srok.h"

#include "data/datam.h"
#include "grid/grid_model.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "report/band_source.h"
#include "report/print_text.h"
#include "report/rtf_report.h"
#include "ui/form_pieces.h"
#include "ui/print_choice.h"
#include "ui/wrapping_tool_bar.h"
#include "util/messages.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A column that is not in the row gives an empty string, so an empty hash yields only empty fields
// and lines() then leaves them all out. The name must match the key exactly, including its case.
QString field(const QVariantHash &row, const char *name)
{
    return row.value(QString::fromLatin1(name)).toString().trimmed();
}

// "Caption value" pairs of the values present, one per line.
QString lines(std::initializer_list<std::pair<const char *, QString>> pairs)
{
    QStringList out;
    // The captions are Cyrillic literals in UTF-8, which is why they are not converted as Latin-1
    // like the column names.
    for (const auto &[caption, value] : pairs)
        if (!value.isEmpty())
            out << QString::fromUtf8(caption) + QLatin1Char(' ') + value;
    return out.join(QLatin1Char('\n'));
}

} // namespace

// --- TfrmSrokF ------------------------------------------------------------------

TfrmSrokF::TfrmSrokF(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Избери брой дни до изтичане на срокове по срочни документи"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    nDays = new QSpinBox(this);
    // At least one day has to be asked for; the spin box cannot give 0 or a negative number.
    nDays->setRange(1, 360);
    nDays->setValue(1);
    row->addWidget(new QLabel(QStringLiteral("Покажи ми срочни документи чиито крайни срокове изтичат след"), this));
    row->addWidget(nDays);
    row->addWidget(new QLabel(QStringLiteral("дни"), this));
    layout->addLayout(row);
    layout->addLayout(OkExitRow(btnOk, btnExit, QStringLiteral("Добре"), this));
    // The button calls through the member at the moment of the click, so an openList assigned
    // later takes effect. exec() returns only when the list is closed, so the local form lives
    // long enough.
    openList = [this](const TermsQuery &query) {
        TfrmSrokSprF list(query, this);
        list.exec();
    };
    // The days are read at each click, so the dialog can open one list after another with
    // different values.
    connect(btnOk, &QPushButton::clicked, this, [this] { openList(BuildTermsQuery(nDays->value())); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// --- TfrmSrokSprF ---------------------------------------------------------------

TfrmSrokSprF::TfrmSrokSprF(TermsQuery query, QWidget *parent)
    : RegisterForm(QStringLiteral("Изтичащи срокове по срочни документи"), parent, QStringLiteral("RID"))
    , m_store(Datam->db)
    , m_query(std::move(query))
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    const PrintChoice choice = addPrintChoice(m_bar, this, [this](report::Delivery d) { sbPrintClick(d); });
    sbPrintPdf = choice.pdf;
    sbPrintPrinter = choice.printer;
    sbFooter = AddAction(m_bar, QStringLiteral("Сума"));
    using grid::Footer;
    // The footers of the first two columns are read together: the word "Брой" under the number and
    // the count of rows under the date.
    grid->setColumns({{.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("Номер документ"), .width = 100,
                       .footer = Footer::Text, .footerText = QStringLiteral("Брой")},
                      {.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("От дата"), .width = 80,
                       .footer = Footer::Count},
                      {.field = QStringLiteral("RDOCTODATE"), .title = QStringLiteral("До дата"), .width = 80,
                       .format = QStringLiteral("dd.MM.yyyy")},
                      {.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("Вид на документ"), .width = 260},
                      {.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("Статус на документ"),
                       .width = 140}});
    // The footer starts hidden and sbFooter switches it on and off.
    grid->setFooterVisible(false);

    Reditor = new QTextEdit(this);
    Reditor->setAcceptRichText(false);
    // Room for two lines of text, with 8 pixels to spare.
    Reditor->setFixedHeight(Reditor->fontMetrics().height() * 2 + 8);
    m_layout->addWidget(Reditor);

    auto *gbOman = new QGroupBox(QStringLiteral("Стопански субект извършващ дейността"), this);
    lblOman = new QLabel(gbOman);
    lblMan = new QLabel(gbOman);
    auto *omanLayout = new QHBoxLayout(gbOman);
    omanLayout->addWidget(lblOman, 1);
    omanLayout->addWidget(lblMan, 1);
    auto *gbMobj = new QGroupBox(QStringLiteral("Обект за извършване на дейността"), this);
    lblMobj = new QLabel(gbMobj);
    (new QVBoxLayout(gbMobj))->addWidget(lblMobj);
    for (QLabel *l : {lblOman, lblMan, lblMobj}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_layout->addWidget(gbOman);
    m_layout->addWidget(gbMobj);
    resize(820, 600);

    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmSrokSprF::gridRowChanged);
    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbPrint, &QAction::triggered, this, [this] { sbPrintClick(); });
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });

    // Loading waits until the columns are set; m_query, which RefreshList opens, is ready since
    // the initialiser list.
    refreshGuarded();
    Reditor->setPlainText(m_query.description);
    // setAlignment works on the selected paragraphs, so without selecting everything only the
    // paragraph at the cursor would be centred. Moving the cursor to the start then drops the
    // selection, or the first key typed would replace the whole text.
    Reditor->selectAll();
    Reditor->setAlignment(Qt::AlignCenter);
    Reditor->moveCursor(QTextCursor::Start);
    // Fills the labels for the row that is current after loading, without depending on a signal
    // from the grid.
    gridRowChanged();
    grid->setFocus();
}

// Runs the query given at construction again; changing the days takes a new list.
void TfrmSrokSprF::RefreshList()
{
    grid->open(Datam->db, m_query.sql, m_query.parameters);
}

// The hashes start empty on every call, so details that could not be read show as blank and not as
// those of the previous row.
void TfrmSrokSprF::gridRowChanged()
{
    QVariantHash oman, man, mobj;
    guarded([&] {
        oman = m_store.operatorOf(grid->currentValue(QStringLiteral("ROMANAGERS")));
        man = m_store.representativeOf(grid->currentValue(QStringLiteral("RMANAGER")));
        mobj = m_store.objectOf(grid->currentValue(QStringLiteral("RMOBJ_ID")));
    });
    lblOman->setText(lines({{"Фирма:", printtext::nameWithLegalForm(field(oman, "RONAME"), field(oman, "RNAMEINIORVID"))},
                            {"Дан.Номер:", field(oman, "RODNOM")},
                            {"Булстат:", field(oman, "ROBULSTAT")},
                            {"Седалище", field(oman, "RONASMENAME")}}));
    lblMan->setText(lines({{"Представляващ фирмата", field(man, "RONAME")},
                           {"ЕГН:", field(man, "REGN")},
                           {"Вид", field(man, "RKINDPERSONNAME")},
                           {"Живущ в", field(man, "RONASMENAME")},
                           {"Адрес", field(man, "ROADDR")},
                           {"Тел.", field(man, "RPHONE")}}));
    // Street and addition are joined with a space and trimmed. With both missing the result is
    // empty and the line is left out; untrimmed, the lone space would count as a value and print a
    // bare caption.
    lblMobj->setText(lines({{"Вид ", field(mobj, "RVIDNAME")},
                            {"Име:", field(mobj, "RNAME")},
                            {"Гр./с.", field(mobj, "RNASMENAME")},
                            {"Ул.:", (field(mobj, "RADDR_STREATNAME") + QLatin1Char(' ') + field(mobj, "RADDR_COMMON")).trimmed()},
                            {"N:", field(mobj, "RADDR_NUM")}}));
}

QString TfrmSrokSprF::sbPrintClick(report::Delivery delivery)
{
    QString written;
    guarded([&] {
        report::RtfReport run(QStringLiteral("srok.Rtf"), report::reportFileName(QStringLiteral("Изтичащи срокове")),
                              report::TemplatePurpose::CreateDocument);
        run.setDelivery(delivery);
        if (!outputDirectory.isEmpty())
            run.setOutputDirectory(outputDirectory);
        if (!templateDirectories.isEmpty())
            run.setTemplateDirectories(templateDirectories);
        // Checked before the rows are read, so a missing template costs no database work. The
        // returned path stays empty.
        if (run.templatePath().isEmpty()) {
            run.execute(this); // the warning of the missing template
            return;
        }
        run.setVariable(QStringLiteral("cOwner"), Datam->MunicipalityName());
        run.setVariable(QStringLiteral("cTitle"), QStringLiteral("СПРАВКА ЗА СРОЧНИ ДОКУМЕНТИ С ИЗТИЧАЩИ КРАЙНИ СРОКОВЕ"));
        // Taken from the editor and not from the query, so the clerk's changes to the text are
        // printed. They do not affect which rows are selected.
        run.setVariable(QStringLiteral("cFilter"), Reditor->toPlainText());
        run.setVariable(QStringLiteral("cdate"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QStringList fields;
        // printRows also fills the field names, so it must run before the band is built from both.
        const QList<QVariantList> rows = m_store.printRows(m_query, &fields);
        report::RowsBand band(fields, rows);
        // Counts the rows just read for printing, not those in the grid. An empty result is still
        // printed, with a count of 0.
        run.setVariable(QStringLiteral("cCount"), QString::number(rows.size()));
        // The run gets a pointer to the local band, which must therefore outlive execute.
        run.setBands({&band});
        if (run.execute(this))
            written = run.outputPath();
    });
    return written;
}
