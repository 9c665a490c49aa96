#pragma once

#include "report/rtf_template.h"
#include "requests/request_store.h"

#include <QDate>
#include <QString>

#include <optional>

// What the document issued on a request is printed from: the request, the issued
// document, its operator, applicant and object with the object's owners, the first
// fee paid and the municipality.
struct IssuedDocPrintData
{
    RequestRecord request;
    std::optional<IssuedDocRow> doc;
    std::optional<OperatorRow> operatorRow;
    std::optional<ManagerRow> applicant;
    std::optional<ObjectRow> object;
    QString ownersText;
    std::optional<FeeRow> fee;
    QString municipality;
    QDate today;
    QString verifyCode;    // the issued document's verification code, empty for none
    QString verifyBaseUrl; // the public register's address (koventa.ini [Web] BaseUrl), empty for none
};

// The default template of the document issued on a request of that kind
// ("wlt.rtf" for the kinds 0 and 8 ... "wua.rtf" for 10); empty when none is issued.
QString IssuedDocTemplate(std::optional<int> requestKind);

// The variables c1 ... c50, cVerifyCode and cVerifyUrl of the issued document. Every one is set, empty when
// there is nothing to print, so that no marker stays in the clerk's document.
report::Variables IssuedDocVariables(const IssuedDocPrintData &data);

// Reads what the issued document is printed from.
IssuedDocPrintData ReadIssuedDocPrintData(RequestStore &requests, const RequestRecord &request);
