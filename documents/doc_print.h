#pragma once

#include "doc_card_store.h"
#include "report/rtf_template.h"

#include <QDate>
#include <QString>

#include <optional>

namespace fb {
class Database;
}
struct TRegSetting;

// What an issued document is printed from: its ShowMyDoc row and the rows of its
// operator, representative and object, the owners of the object, the first fee
// paid on its application and the administration's name.
struct DocPrintData
{
    std::optional<IssuedDocRow> doc;
    std::optional<OperatorRow> operatorRow;
    std::optional<ManagerRow> manager;
    std::optional<ObjectRow> object;
    QString owners;
    std::optional<FeeRow> firstFee;
    QString administration; // Cfg.Owner, empty when none is entered
    QDate today;
    QString verifyCode;     // the document's verification code, empty for none
    QString verifyBaseUrl;  // the public register's address (koventa.ini [Web] BaseUrl), empty for none
};

// Which print command asks for the template: "Печат" or the temporary certificate.
enum class DocPrintCommand { Document, TemporaryCertificate };

// The template of a kind of document, empty for a kind that has none.
QString DocTemplate(std::optional<int> kind, DocPrintCommand command);

// The variables c1 ... c50 of the document, and cVerifyCode and cVerifyUrl: the code in
// groups and the public register's address that checks it (empty without a base address).
report::Variables DocVariables(const DocPrintData &data);
// c1 and c2 of the annex of additional objects, and its heading cOwner ("Община <name>").
report::Variables AnnexVariables(const std::optional<IssuedDocRow> &doc, const QString &municipality);

// Reads what the document is printed from; a missing reference leaves its rows empty.
DocPrintData ReadDocPrintData(fb::Database &db, const QList<TRegSetting> &ownerOptions,
                              const std::optional<IssuedDocRow> &doc);

// The annex's template.
inline const QString kAnnexTemplate = QStringLiteral("WlaPr.rtf");
