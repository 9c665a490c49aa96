#pragma once

#include "request_store.h"

#include <QList>
#include <QString>

#include <optional>

// The lines the entry card shows for each section of a request: the right-hand
// list's rows, built from the rows the store reads.
namespace reqsection {

enum class Icon { None, Section, DocPresent, DocMissing };

struct Line
{
    QString parameter;
    QString value;
    Icon icon = Icon::None;
};

// The separator between documents and between fees.
QString separator();

QList<Line> operatorLines(const std::optional<ResultRow> &row);
QList<Line> applicantLines(const std::optional<ResultRow> &row);
QList<Line> objectLines(const std::optional<ResultRow> &row);
QList<Line> attachedDocLines(const QList<ResultRow> &rows);
QList<Line> requestDataLines(const RequestRecord &request);
QList<Line> feeLines(const QList<ResultRow> &rows);

} // namespace reqsection
