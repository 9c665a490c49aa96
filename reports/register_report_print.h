#pragma once

#include "register_report_store.h"

#include "report/band_source.h"

#include <functional>

namespace report {
class RtfReport;
}

// Rows read beforehand, their columns found through a table: the template asks for a
// column by name for every marker of every record, in up to four bands at a time.
class IndexedRowsBand : public report::BandSource
{
public:
    explicit IndexedRowsBand(const QStringList &columns, QList<QVariantList> rows = {});

    void setRows(QList<QVariantList> rows);
    void rewind() override { m_current = -1; }
    bool next() override;
    int fieldIndex(const QString &name) const override { return m_index.value(name.toUpper(), -1); }
    QVariant value(int index) const override;

private:
    QHash<QString, int> m_index;
    QList<QVariantList> m_rows;
    int m_current = -1;
};

// The register report's four data bands over rows read beforehand: the documents
// (band 1) and, for the document being written, its objects (band 2), its operator
// (band 3) and the operator's representatives (band 4).
class RegisterReportBands
{
public:
    explicit RegisterReportBands(RegisterReportData data);

    int documentCount() const { return m_data.docs.size(); }
    // Sets the run's variables (cOwner, cFilter, cdate), bands and record hook;
    // progress, when given, is called with each document's number from 1.
    void attach(report::RtfReport &run, const QString &owner, const QString &description,
                std::function<void(int)> progress = {});

private:
    RegisterReportData m_data;
    IndexedRowsBand m_docs;
    IndexedRowsBand m_objects;
    IndexedRowsBand m_operator;
    IndexedRowsBand m_representatives;
    int m_docId = -1;
    int m_operatorId = -1;
};
