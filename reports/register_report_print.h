#pragma once

#include "register_report_store.h"

#include "report/band_source.h"

#include <functional>

namespace report {
class RtfReport;
}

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
    report::RowsBand m_docs;
    report::RowsBand m_objects;
    report::RowsBand m_operator;
    report::RowsBand m_representatives;
    int m_docId = -1;
    int m_operatorId = -1;
};
