#pragma once

#include "report/document_delivery.h"

#include "doc_card_sections.h"
#include "doc_card_store.h"
#include "doc_print.h"
#include "requests/request_store.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QAction;
class QLabel;
class QTableWidget;
class QTreeWidget;

// The card of an issued document ("Документ от регистъра"): its nine sections on
// the left, the chosen one's lines on the right; a double click edits a section.
// The toolbar prints the document from the template of its kind and the annex of
// its additional objects, prints the list as text, edits the notes, opens the
// application's letter and finishes the application.
class TfrmDocsF : public QDialog
{
    Q_OBJECT
public:
    enum Section {
        DocumentRow,
        OperatorRow,
        ManagerRow,
        ObjectsRow,
        AttachedRow,
        RequestsRow,
        SanctionsRow,
        FeesRow,
        DutiesRow
    };

    explicit TfrmDocsF(int docId, QWidget *parent = nullptr);

    // Where the print templates are looked for; the installation's folders unless set.
    void setTemplateDirectories(QStringList directories) { m_templateDirs = std::move(directories); }
    // The template the next print uses: the one chosen by hand or first used; empty at first.
    QString rememberedTemplate() const { return m_template; }

    QLabel *lblTitle = nullptr;
    QTreeWidget *LvMain = nullptr;
    QTableWidget *LV = nullptr;
    QAction *tbExit = nullptr;
    QAction *tbPrint = nullptr;      // "Печат"
    QAction *miTemporary = nullptr;  // "Временно Удостоверение за алкохол"
    QAction *miTemplate = nullptr;   // "Избор на друг шаблон за документ"
    QAction *tbPrintPdf = nullptr;   // "Печат в PDF"
    QAction *tbPrintPrinter = nullptr; // "Печат на принтер"
    QAction *tbPrint2 = nullptr;     // "Печат II", the annex
    QAction *tbPrint3 = nullptr;     // "Печат III", the list as text
    QAction *tbNotes = nullptr;      // "Бележки"
    QAction *tbMail = nullptr;       // "Писма"
    QAction *tbFinish = nullptr;     // "Добре"
    QAction *tbGrid = nullptr;
    QAction *tbHistory = nullptr;    // "История"

    // The lines the right-hand list shows: parameter and value of each.
    QList<QStringList> shownLines() const;

    void selectSection(Section section);
    void LvMainDblClick();
    // Prints the document; the path of the written document, empty when nothing was printed.
    QString printDocument(DocPrintCommand command, report::Delivery delivery = report::Delivery::Open);
    QString printAnnex(report::Delivery delivery = report::Delivery::Open);

protected:
    // The card to edit, or its read-only twin (the information of a document).
    enum class Mode { Edit, Information };
    TfrmDocsF(int docId, Mode mode, QWidget *parent);

private:
    void loadDocument();
    void showTitle();
    void LvMainChange();
    void showSection(int row);
    void showLines(const QList<docsection::Line> &lines, bool documents);
    void editSection(int row);
    void editManager();
    // The application when the document has one and it is read as exactly one row.
    std::optional<RequestRecord> requestOfDoc(const QString &missingText);

    void miTemplateClick();
    void tbPrint3Click();
    void tbNotesClick();
    void tbMailClick();
    void tbFinishClick();

    // The document as last read; an empty row, naming nothing, when there is none.
    const IssuedDocRow &doc() const;

    DocCardStore m_store;
    RequestStore m_requests;
    int m_docId;
    Mode m_mode = Mode::Edit;
    std::optional<IssuedDocRow> m_doc;
    QString m_template;    // the bare name of a shipped template, or a file chosen by hand
    QStringList m_templateDirs;
};

// The read-only twin of the card ("Информация за документ от регистъра"): the same
// sections, without their editors and without printing the document.
class TfrmDocsInfoF : public TfrmDocsF
{
    Q_OBJECT
public:
    explicit TfrmDocsInfoF(int docId, QWidget *parent = nullptr) : TfrmDocsF(docId, Mode::Information, parent) {}
};
