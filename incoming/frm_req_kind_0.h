#pragma once

#include "incoming.h"
#include "report/document_delivery.h"
#include "requests/request_sections.h"
#include "requests/request_store.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QToolButton;
class QTreeWidget;

// The entry card of one request: its six sections on the left, the chosen one's
// lines on the right; a double click edits a section, "Печат" prints the
// application form of the request's kind. The processing card and the read-only
// information form are this card in another variant (reqsection::Variant): their
// grid switch and list print sit in the status bar, their buttons below the lists.
class TfrmReqKind_0f : public QDialog
{
    Q_OBJECT
public:
    enum Section { OperatorRow, ApplicantRow, ObjectRow, DocumentsRow, DataRow, FeesRow };

    explicit TfrmReqKind_0f(int runiq, QWidget *parent = nullptr);

    // Whether the request was read; the card closes itself when it was not.
    bool isLoaded() const { return m_request.has_value(); }
    const std::optional<RequestRecord> &request() const { return m_request; }

    // Where the print templates are looked for; the installation's folders unless set.
    void setTemplateDirectories(QStringList directories) { m_templateDirs = std::move(directories); }

    QLabel *lblR_IN = nullptr;
    QLabel *lblReqKind = nullptr;
    QTreeWidget *LvMain = nullptr;
    QTableWidget *LV = nullptr;
    QAction *tbExit = nullptr;
    QAction *tbPrintRequest = nullptr; // "Печат"
    QAction *tbPrintPdf = nullptr;
    QAction *tbPrintPrinter = nullptr;
    QAction *tbGrid = nullptr;
    QAction *tbPrint2 = nullptr;
    QAction *tbTemplates = nullptr;
    QAction *tbHistory = nullptr; // the entry card's "История"
    QToolButton *sbGrid = nullptr;   // the status bar's grid switch (processing, information)
    QToolButton *sbPrint2 = nullptr; // the status bar's print of the list (processing, information)

    // The lines the right-hand list shows: parameter and value of each.
    QList<QStringList> shownLines() const;

    void selectSection(Section section);
    void LvMainDblClick();
    void tbPrintRequestClick(report::Delivery delivery = report::Delivery::Open);

protected:
    TfrmReqKind_0f(int runiq, reqsection::Variant variant, QWidget *parent);

    // Reads the request again; on failure the load error and the card closes.
    bool loadRequest();
    const QStringList &templateDirectories() const { return m_templateDirs; }

    RequestStore m_store;
    // The row of buttons below the lists (processing, information).
    QHBoxLayout *m_buttons = nullptr;

private:
    void showHeader();
    // Marks the sections the request still lacks for its processing; its gaps.
    int markGaps();
    void LvMainChange();
    void showSection(int row);
    void showLines(const QList<reqsection::Line> &lines, bool documents);
    void editSection(int row);
    void tbPrint2Click();

    reqsection::Variant m_variant;
    int m_runiq;
    std::optional<RequestRecord> m_request;
    QStringList m_templateDirs;
};

// The card of a request chosen for editing, while it waits (status 0 or less);
// the warning for a processed one, nothing when none was chosen.
void EditChosenRequest(const std::optional<ChosenRequest> &chosen);
