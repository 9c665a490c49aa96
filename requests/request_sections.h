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

// How the sections of a card differ: the entry card, the processing card (the
// object's numbers in the default number format and its two permits), the read-only
// information (no register number of the object).
enum class Variant { Entry, Processing, Information };

QList<Line> operatorLines(const std::optional<OperatorRow> &row, Variant variant = Variant::Entry);
QList<Line> applicantLines(const std::optional<ManagerRow> &row);
QList<Line> objectLines(const std::optional<ObjectRow> &row, Variant variant = Variant::Entry);
QList<Line> attachedDocLines(const QList<AttachedDocRow> &rows);
QList<Line> requestDataLines(const RequestRecord &request);
QList<Line> feeLines(const QList<FeeRow> &rows);

} // namespace reqsection
