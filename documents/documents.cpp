/*
 * Runs the issuing and editing dialogs modally and turns their outcome into a document id, 0
 * unless accepted.
 */
#include "documents.h"

#include "frm_doc_out.h"

#include <QApplication>

int IssueDoc(int runiq)
{
    TfrmDocOutF form(runiq, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? form.issuedId() : 0;
}

int EditDoc(int docId)
{
    TfrmEdDocOutF form(docId, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted ? docId : 0;
}
