#pragma once

#include "report/rtf_template.h"
#include "requests/request_store.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the application form of a request is printed from: the request and the
// rows of its applicant, operator, object, the object's first owner and the
// documents attached.
struct RequestPrintData
{
    RequestRecord request;
    std::optional<ManagerRow> applicant;
    std::optional<OperatorRow> operatorRow;
    std::optional<ObjectRow> object;
    std::optional<OwnerRow> firstOwner;
    QList<AttachedDocRow> attachedDocs;
    QString municipality;
    QDate today;
};

// The template of a kind of request ("zt.rtf" for 0 ... "zua.rtf" for 10); empty
// for a kind outside 0 to 10.
QString RequestTemplate(std::optional<int> kind);

// The variables c1 ... c58 of the application form.
report::Variables RequestVariables(const RequestPrintData &data);

// Reads what the form is printed from.
RequestPrintData ReadRequestPrintData(RequestStore &store, const RequestRecord &request);

// The most documents the form lists, three variables each from c19 to c48.
constexpr int kPrintedDocuments = 10;
