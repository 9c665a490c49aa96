/*
 * Feeds the register report with a documents band and three detail bands. Before each document is
 * written, a record hook refills the detail bands from the lookups in m_data, so the data must be
 * loaded in full before attach is called.
 */
#include "register_report_print.h"

#include "report/rtf_report.h"

#include <QDate>

// The bands read from m_data because the parameter has already been moved from, so m_data must be
// declared before them in the class.
RegisterReportBands::RegisterReportBands(RegisterReportData data)
    : m_data(std::move(data))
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
    // The run keeps pointers to these bands and the hook captures this, so the object must outlive
    // the run's execution.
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
        m_docId = id.isValid() ? id.toInt() : -1;
        m_operatorId = oman.isValid() ? oman.toInt() : -1;
        // A key with no entry gives an empty list, which clears the rows left by the previous
        // document. Representatives are looked up by operator, not by document.
        m_objects.setRows(m_data.objectsOfDoc.value(m_docId));
        m_operator.setRows(m_data.operatorById.value(m_operatorId));
        m_representatives.setRows(m_data.representativesOf.value(m_operatorId));
        if (progress)
            progress(record);
    });
}
