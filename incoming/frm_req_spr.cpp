#include "frm_req_spr.h"

#include "data/datam.h"
#include "grid/grid_table.h"
#include "grid/grid_view.h"
#include "incoming.h"
#include "request_report.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/print_choice.h"

#include <QAction>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

grid::GridColumns reportColumns(const QStyle *style)
{
    const QMap<QString, QIcon> statusIcons{
        {QStringLiteral("0"), style->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("1"), style->standardIcon(QStyle::SP_DialogApplyButton)},
        {QStringLiteral("2"), style->standardIcon(QStyle::SP_DialogCancelButton)},
        {QStringLiteral("3"), style->standardIcon(QStyle::SP_ArrowBack)},
        {QStringLiteral("4"), style->standardIcon(QStyle::SP_MessageBoxQuestion)},
    };
    return {
        {.field = QStringLiteral("RREQSTATUS"), .title = QStringLiteral("[]"), .width = 28, .icons = statusIcons,
         .iconOnly = true},
        {.field = QStringLiteral("RR_IN"), .title = QStringLiteral("Вх.Номер"), .width = 100,
         .footer = grid::Footer::Text, .footerText = QStringLiteral("Брой")},
        {.field = QStringLiteral("RR_DATE"), .title = QStringLiteral("От дата"), .width = 80,
         .format = QStringLiteral("dd.MM.yyyy"), .footer = grid::Footer::Count},
        {.field = QStringLiteral("RREQKINDNAME"), .title = QStringLiteral("Предмет"), .width = 260},
        {.field = QStringLiteral("RNAMEMANAGER"), .title = QStringLiteral("Заявител"), .width = 220},
        {.field = QStringLiteral("RNAMEMANAGEREGN"), .title = QStringLiteral("Егн"), .width = 90},
    };
}

} // namespace

TfrmReqSprF::TfrmReqSprF(SearchStatement statement, const QString &description, QWidget *parent)
    : RegisterForm(QStringLiteral("Справка за заявления от входящия регистър"), parent, QStringLiteral("RRUNIQ"),
                   GridAt::Later)
    , m_store(Datam->db)
    , m_statement(std::move(statement))
    , m_description(description)
{
    sbExit = AddAction(m_bar, QStringLiteral("Изход"));
    sbShow = AddAction(m_bar, QStringLiteral("Покажи"));
    sbPrint = AddAction(m_bar, QStringLiteral("Печат"));
    const PrintChoice choice = addPrintChoice(m_bar, this, [this](report::Delivery d) { sbPrintClick(d); });
    sbPrintPdf = choice.pdf;
    sbPrintPrinter = choice.printer;
    sbFooter = AddAction(m_bar, QStringLiteral("Общо"));

    lblFilter = new QLabel(this);
    lblFilter->setTextFormat(Qt::RichText);
    lblFilter->setText(QStringLiteral("<b>Филтър: </b>") + description.toHtmlEscaped());
    m_layout->addWidget(lblFilter);
    addGrid();
    grid->setColumns(reportColumns(style()));
    auto *bottom = new QFormLayout;
    lblStatus = new QLabel(this);
    lblDoc = new QLabel(this);
    bottom->addRow(QStringLiteral("Статус на заявлението"), lblStatus);
    bottom->addRow(QString(), lblDoc);
    m_layout->addLayout(bottom);
    resize(980, 560);

    connect(sbExit, &QAction::triggered, this, &QDialog::reject);
    connect(sbShow, &QAction::triggered, this, &TfrmReqSprF::sbShowClick);
    connect(sbPrint, &QAction::triggered, this, [this] { sbPrintClick(); });
    connect(sbFooter, &QAction::triggered, this, [this] { grid->setFooterVisible(!grid->isFooterVisible()); });
    connect(grid, &grid::GridView::currentRowChanged, this, &TfrmReqSprF::rowChanged);
    refreshGuarded();
}

void TfrmReqSprF::RefreshList()
{
    grid->open(Datam->db, m_statement.sql, m_statement.parameters);
    grid->table()->setFocus();
}

void TfrmReqSprF::rowChanged(int row)
{
    const auto value = [this](const char *field) {
        return grid->currentValue(QString::fromLatin1(field)).toString().trimmed();
    };
    lblStatus->setText(row >= 0 ? value("RNAMEREQSTATUS") : QString());
    const bool closed = row >= 0 && grid->currentValue(QStringLiteral("RREQSTATUS")).toInt() == 1;
    lblDoc->setText(closed ? QStringLiteral("Док. N:%1/%2 %3").arg(value("RDOCNUM"), value("RDOCDATE"), value("RKINDDOCNAME"))
                           : QString());
}

void TfrmReqSprF::sbShowClick()
{
    const int runiq = currentId();
    if (runiq <= 0)
        return;
    ShowRequestInfo(runiq);
    relocate(runiq);
}

void TfrmReqSprF::sbPrintClick(report::Delivery delivery)
{
    if (!hasCurrentRow())
        return; // an empty list prints nothing
    guarded([this, delivery] {
        report::RtfReport run(requestreport::templateName(), report::reportFileName(QStringLiteral("Справка за заявления")),
                              report::TemplatePurpose::GenerateDocument);
        if (!m_templateDirs.isEmpty())
            run.setTemplateDirectories(m_templateDirs);
        if (run.templatePath().isEmpty()) {
            run.execute(this); // the warning of the missing template
            return;
        }
        run.variables() = requestreport::headingVariables(m_store.municipality(), QStringLiteral("Филтър: ") + m_description,
                                                            QDate::currentDate());
        report::deliver(requestreport::generate(Datam->db, run, m_statement), delivery, this);
    });
}
