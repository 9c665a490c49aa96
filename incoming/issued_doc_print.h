#pragma once

#include "report/rtf_template.h"
#include "requests/request_store.h"

#include <QDate>
#include <QString>

#include <optional>

class ProcessingStore;

// What the document issued on a request is printed from: the request, the issued
// document, its operator, applicant and object with the object's owners, the first
// fee paid and the municipality.
struct IssuedDocPrintData
{
    RequestRecord request;
    std::optional<ResultRow> doc;
    std::optional<ResultRow> operatorRow;
    std::optional<ResultRow> applicant;
    std::optional<ResultRow> object;
    QString ownersText;
    std::optional<ResultRow> fee;
    QString municipality;
    QDate today;
};

// The default template of the document issued on a request of that kind
// ("wlt.rtf" for the kinds 0 and 8 ... "wua.rtf" for 10); empty when none is issued.
QString IssuedDocTemplate(std::optional<int> requestKind);

// The variables c1 ... c50 of the issued document. Every one is set, empty when
// there is nothing to print, so that no marker stays in the clerk's document.
report::Variables IssuedDocVariables(const IssuedDocPrintData &data);

// Reads what the issued document is printed from.
IssuedDocPrintData ReadIssuedDocPrintData(RequestStore &requests, ProcessingStore &processing,
                                          const RequestRecord &request);
