/*
 * Feeds the register report's bands from rows already in memory, so printing runs no SQL here.
 * Construction adds the printed columns to the documents, objects and operators, and attach()
 * hands the bands to a run. From then on the record hook refills the three detail bands for each
 * document. The run keeps pointers into this object, so it must outlive the run and stay where it
 * is.
 */
#include "register_report_print.h"

#include "report/printed_columns.h"
#include "report/rtf_report.h"

#include <QDate>

namespace {

// The printed columns (CONAME, COADDRESS ...) of every group of rows, the fields once.
void addPrintedColumns(QStringList &fields, QHash<int, QList<QVariantList>> &groups)
{
    QStringList added = fields;
    QList<QVariantList> none;
    report::addPrintedColumns(added, none);
    for (QList<QVariantList> &rows : groups) {
        // Each group starts from the original names; fields itself changes only after the loop, or
        // later groups would be given names already extended.
        QStringList f = fields;
        report::addPrintedColumns(f, rows);
    }
    fields = added;
}

RegisterReportData withPrintedColumns(RegisterReportData data)
{
    QStringList docFields = data.docFields;
    report::addPrintedColumns(docFields, data.docs, {}, {QStringLiteral("RDOCDATE")});
    data.docFields = docFields;
    addPrintedColumns(data.operatorFields, data.operatorById);
    addPrintedColumns(data.objectFields, data.objectsOfDoc);
    return data;
}

} // namespace

// m_data must stay declared first, since the bands are built from its extended fields.
RegisterReportBands::RegisterReportBands(RegisterReportData data)
    : m_data(withPrintedColumns(std::move(data)))
    , m_docs(m_data.docFields, m_data.docs)
    , m_objects(m_data.objectFields)
    , m_operator(m_data.operatorFields)
    , m_representatives(m_data.representativeFields)
{
}

void RegisterReportBands::attach(report::RtfReport &run, const QString &owner, const QString &description,
                                 std::function<void(int)> progress)
{
    run.variables().clear();
    run.setVariable(QStringLiteral("cOwner"), owner);
    run.setVariable(QStringLiteral("cFilter"), description);
    run.setVariable(QStringLiteral("cdate"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    run.setVariable(QStringLiteral("cCount"), QString::number(documentCount()));
    // The order sets the band numbers: m_docs comes first and is the band 1 tested in the hook.
    run.setBands({&m_docs, &m_objects, &m_operator, &m_representatives});
    const int idField = m_data.docFields.indexOf(QStringLiteral("RID"));
    const int operatorField = m_data.docFields.indexOf(QStringLiteral("ROMANAGERS"));
    run.setRecordHook([this, idField, operatorField, progress](int band, int record, report::BandSource &source) {
        if (band != 1)
            return;
        // The details of the document about to be written; a shared operator's rows are
        // handed on as they are, not copied.
        const QVariant id = source.value(idField);
        const QVariant oman = source.value(operatorField);
        // A null key becomes -1, as toInt() would give 0, a possible key.
        m_docId = id.isValid() ? id.toInt() : -1;
        m_operatorId = oman.isValid() ? oman.toInt() : -1;
        // A key without rows yields an empty list, which clears the previous document's details.
        m_objects.setRows(m_data.objectsOfDoc.value(m_docId));
        m_operator.setRows(m_data.operatorById.value(m_operatorId));
        m_representatives.setRows(m_data.representativesOf.value(m_operatorId));
        if (progress)
            progress(record);
    });
}
