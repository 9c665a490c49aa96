#include "documents.h"

#include "frm_doc_out.h"

#include <QApplication>

bool IssueDoc(int runiq)
{
    TfrmDocOutF form(runiq, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}

bool EditDoc(int docId)
{
    TfrmEdDocOutF form(docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
