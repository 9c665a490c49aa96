#include "frm_req_process.h"

#include "data/datam.h"
#include "documents/documents.h"
#include "issued_doc_print.h"
#include "letters/letters.h"
#include "program/app_paths.h"
#include "report/print_text.h"
#include "report/rtf_report.h"
#include "ui/command_state.h"
#include "ui/form_pieces.h"
#include "ui/interaction.h"
#include "ui/print_choice.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

TfrmReqProcessf::TfrmReqProcessf(int runiq, QWidget *parent)
    : TfrmReqKind_0f(runiq, reqsection::Variant::Processing, parent)
{
    BtnPrn = new QPushButton(QStringLiteral("Печат на документ"), this);
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    btnLetter = new QPushButton(QStringLiteral("Писмо"), this);
    btnDoit = new QPushButton(QStringLiteral("Издаване на документ"), this);
    BitBtn3 = new QPushButton(QStringLiteral("..."), this);
    BitBtn3->setToolTip(QStringLiteral("Избор на шаблон за документ"));
    m_buttons->addWidget(BtnPrn);
    const QList<QPushButton *> choice = printChoiceButtons(this, [this](report::Delivery d) { BtnPrnClick(d); });
    btnPrnPdf = choice.value(0);
    btnPrnPrinter = choice.value(1);
    m_buttons->addWidget(btnPrnPdf);
    m_buttons->addWidget(btnPrnPrinter);
    m_buttons->addWidget(BitBtn3);
    m_buttons->addStretch();
    m_buttons->addWidget(btnLetter);
    m_buttons->addWidget(btnDoit);
    m_buttons->addWidget(btnExit);
    for (QPushButton *b : {BtnPrn, btnExit, btnLetter, btnDoit, BitBtn3})
        b->setAutoDefault(false);

    // Printing waits for the issue; the issue happens once per opening.
    for (QPushButton *b : {BtnPrn, btnPrnPdf, btnPrnPrinter})
        enableCommand(b, false, QStringLiteral("Няма издаден документ за печат: първо „Издаване на документ“"));

    connect(btnDoit, &QPushButton::clicked, this, &TfrmReqProcessf::btnDoitClick);
    connect(BtnPrn, &QPushButton::clicked, this, [this] { BtnPrnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmReqProcessf::BitBtn3Click);
    connect(btnLetter, &QPushButton::clicked, this, &TfrmReqProcessf::btnLetterClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmReqProcessf::btnDoitClick()
{
    if (!request())
        return;
    // True only once the document and the closed request are committed.
    if (!IssueDoc(request()->runiq))
        return;
    for (QPushButton *b : {BtnPrn, btnPrnPdf, btnPrnPrinter})
        enableCommand(b, true, {});
    enableCommand(btnDoit, false, QStringLiteral("Документът по заявлението е издаден"));
}

void TfrmReqProcessf::BitBtn3Click()
{
    Interaction::FileRequest ask;
    ask.title = QStringLiteral("Избор на шаблон за документ");
    ask.directory = report::templates::choosingDirectory();
    ask.filter = QStringLiteral("Шаблон за изходящ док. (*.Rtf *.rtf *.RTF)");
    const QString path = Interaction::current().chooseOpenFile(this, ask);
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    m_template = file.fileName();
    m_templateDir = file.absolutePath();
}

void TfrmReqProcessf::BtnPrnClick(report::Delivery delivery)
{
    if (!loadRequest())
        return;
    const RequestRecord r = *request();
    const QString name = m_template.isEmpty() ? IssuedDocTemplate(r.kind) : m_template;
    if (name.isEmpty())
        return; // no document is issued on this kind
    guarded([&] {
        const IssuedDocPrintData printed = ReadIssuedDocPrintData(m_store, r);
        const IssuedDocRow doc = printed.doc.value_or(IssuedDocRow());
        report::RtfReport run(name, report::documentFileName(doc.kindName, doc.docNum, printtext::date(doc.docDate)),
                              report::TemplatePurpose::GenerateDocument);
        run.setDelivery(delivery);
        if (!m_templateDir.isEmpty())
            run.setTemplateDirectories({m_templateDir});
        else if (!templateDirectories().isEmpty())
            run.setTemplateDirectories(templateDirectories());
        if (run.templatePath().isEmpty()) {
            run.execute(this); // the warning of the missing template
            return;
        }
        run.variables() = IssuedDocVariables(printed);
        run.execute(this);
    });
}

void TfrmReqProcessf::btnLetterClick()
{
    if (request())
        ShowMailMe(request()->runiq);
}

TfrmReqInfof::TfrmReqInfof(int runiq, QWidget *parent)
    : TfrmReqKind_0f(runiq, reqsection::Variant::Information, parent)
{
    // Prints the application from the template of its kind, as its card does.
    btnPrint = new QPushButton(QStringLiteral("Печат"), this);
    btnPrint->setToolTip(QStringLiteral("Печат на заявлението по шаблона на неговия вид"));
    btnExit = new QPushButton(QStringLiteral("Изход"), this);
    m_buttons->addStretch();
    m_buttons->addWidget(btnPrint);
    for (QPushButton *b : printChoiceButtons(this, [this](report::Delivery d) { tbPrintRequestClick(d); }))
        m_buttons->addWidget(b);
    m_buttons->addWidget(btnExit);
    connect(btnPrint, &QPushButton::clicked, this, [this] { tbPrintRequestClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}
