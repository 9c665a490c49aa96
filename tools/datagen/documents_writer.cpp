/*
 * Turns each planned document into a DOCS row and, by chance, into a DOCS2 copy with its protocol,
 * one or two DOCOBJ rows and, where the plan has one, a SANCTION row. One loop over the plan does
 * it all, with running ids that start at 1 for the last three tables. The random draws are taken
 * in a fixed order, so adding, dropping or moving one changes the values drawn after it. The plan
 * refers to objects by number from 1, and the fact lists are read at that number less one.
 */
#include "documents_writer.h"

#include "incoming_writer.h"
#include "name_book.h"
#include "random_source.h"
#include "table_writer.h"

#include "db/query.h"
#include "util/verification_code.h"

#include <QSet>

namespace {

// For the columns that hold a day as text: 5 March 2024 becomes "05.03.2024". DOCTODATE, PROTDATE,
// DOC_DATE and FROMDATE take a real date through fb::dayOrNull() instead.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A verification code of the alphabet the program draws its codes from, drawn from the
// data set's seed so that the same seed gives the same codes.
QString verificationCode(RandomSource &rng, QSet<QString> &drawn)
{
    // A code drawn before is thrown away and a whole new one drawn, so no two documents of one run
    // share a code. The set must live as long as the run.
    for (;;) {
        QString code;
        for (int i = 0; i < verificationcode::kLength; ++i)
            code += QLatin1Char(verificationcode::kAlphabet[rng.below(int(sizeof(verificationcode::kAlphabet)) - 1)]);
        if (!drawn.contains(code)) {
            drawn.insert(code);
            return code;
        }
    }
}

// Protocols of handed-over documents are made on Fridays.
QDate protocolDay(const QDate &issued)
{
    // Qt counts Monday as 1 and Friday as 5, so the result is the same day or the next Friday:
    // Wednesday gives 5 - 3 = 2 days, Friday 0, Saturday 12 - 6 = 6 and Sunday 12 - 7 = 5.
    return issued.addDays(5 - issued.dayOfWeek() >= 0 ? 5 - issued.dayOfWeek() : 12 - issued.dayOfWeek());
}

} // namespace

// All five arguments are kept as references, so they must outlive the writer.
DocumentsWriter::DocumentsWriter(BatchCommit &batch, const WorkPlan &plan, const QList<ObjectFacts> &objects,
                                 const QList<OperatorFacts> &operators, const QList<int> &sanctionKinds)
    : m_batch(batch)
    , m_plan(plan)
    , m_objects(objects)
    , m_operators(operators)
    , m_sanctionKinds(sanctionKinds)
{
}

void DocumentsWriter::write(RandomSource &rng)
{
    // Shared by DOCS and DOCS2. The order must match the values in "common" below, and ID must
    // stay first because the copy replaces its value by position.
    const QStringList docColumns = {QStringLiteral("ID"), QStringLiteral("KINDDOC"), QStringLiteral("DOCNUM"),
                                    QStringLiteral("DOCN"), QStringLiteral("DOCDATE"), QStringLiteral("DOCSTATUS"),
                                    QStringLiteral("RUNIQ"), QStringLiteral("OOWNERS_ID"), QStringLiteral("OREG_ID"),
                                    QStringLiteral("MOBJ_ID"), QStringLiteral("OMANAGERS"), QStringLiteral("MANAGER"),
                                    QStringLiteral("WORKTIME_AM"), QStringLiteral("WORKTIME_PM"),
                                    QStringLiteral("HASSROK"), QStringLiteral("DOCTODATE"), QStringLiteral("ISVALIDDOC"),
                                    QStringLiteral("NY"), QStringLiteral("NM")};
    TableWriter docs(m_batch, QStringLiteral("DOCS"),
                     docColumns + QStringList{QStringLiteral("DOCNOTE"), QStringLiteral("KV_VERIFYCODE")});
    TableWriter copies(m_batch, QStringLiteral("DOCS2"),
                       docColumns + QStringList{QStringLiteral("PROTNUM"), QStringLiteral("PROTDATE"),
                                                QStringLiteral("PROTMAKED")});
    TableWriter more(m_batch, QStringLiteral("DOCOBJ"),
                     {QStringLiteral("ID"), QStringLiteral("DOCID"), QStringLiteral("MOBJID"), QStringLiteral("MOBJIDX"),
                      QStringLiteral("FROMDATE")});
    TableWriter sanctions(m_batch, QStringLiteral("SANCTION"),
                          {QStringLiteral("ID"), QStringLiteral("MOBJID"), QStringLiteral("KINDMAYORACTS"),
                           QStringLiteral("DOC_NUM"), QStringLiteral("DOC_DATE"), QStringLiteral("DOC_COMMENT"),
                           QStringLiteral("SANCTIONEDBY"), QStringLiteral("ISLIMITED"),
                           QStringLiteral("SANCTIONFROMDATE"), QStringLiteral("SANCTIONTODATE"),
                           QStringLiteral("DOC_ID")});

    const int objectCount = int(m_objects.size());
    int copyId = 0;
    int moreId = 0;
    int sanctionId = 0;
    int protocolNumber = 0;
    int protocolYear = 0;
    QDate lastProtocol;
    // A stream of its own: the codes leave the rest of the data set as it was before them.
    RandomSource codes = rng.fork(0x7E21F1);
    QSet<QString> drawnCodes;
    for (const DocPlan &d : m_plan.docs) {
        // Object ids start at 1, so object 1 stands at index 0; the same holds for operators.
        const ObjectFacts &object = m_objects.at(d.object - 1);
        const int manager = managerFor(m_operators.at(object.operatorId - 1), d.id);
        // Only kind 2 carries working hours; the other kinds leave both columns null.
        const bool hours = d.kind == 2;
        // Nineteen values for the nineteen shared columns. A column added above needs its value at
        // the same place here.
        const QVariantList common = {d.id,
                                        d.kind,
                                        QString::number(d.number),
                                        d.number,
                                        dateText(d.date),
                                        d.status,
                                        d.runiq,
                                        object.ownerId,
                                        object.oregId,
                                        d.object,
                                        object.operatorId,
                                        manager,
                                        hours ? QVariant(QStringLiteral("08:00-12:00")) : QVariant(),
                                        hours ? QVariant(QStringLiteral("12:00-02:00")) : QVariant(),
                                        d.term.isValid() ? 1 : 0,
                                        fb::dayOrNull(d.term),
                                        1,
                                        d.date.year(),
                                        d.date.month()};
        const QVariant note = rng.chance(0.05) ? QVariant(QStringLiteral("Издаден на пълномощник")) : QVariant();
        docs.insert(common + QVariantList{note, verificationCode(codes, drawnCodes)});

        if (rng.chance(0.3)) {
            const QDate day = protocolDay(d.date);
            QVariant number, date;
            int made = 0;
            // A Friday after the last day of the data set has not come yet: the copy is still
            // written, but with no number or date and with PROTMAKED 0.
            if (day <= m_plan.until) {
                // Numbers start again with the protocol's year, not the document's: a document of
                // Thursday 31 December 2020 gets protocol 1 of 2021.
                if (day.year() != protocolYear) {
                    protocolYear = day.year();
                    protocolNumber = 0;
                }
                // Documents with the same Friday share one protocol. Only the previous protocol's
                // day is remembered, so this counts on the plan listing documents by date.
                if (day != lastProtocol) {
                    lastProtocol = day;
                    ++protocolNumber;
                }
                number = QStringLiteral("П-%1").arg(protocolNumber);
                date = fb::dayOrNull(day);
                made = 1;
            }
            QVariantList copy = common;
            // The copy has an id of its own; the rest of the row repeats the document.
            copy[0] = ++copyId;
            copies.insert(copy + QVariantList{number, date, made});
        }

        if (rng.chance(0.04)) {
            const int n = 1 + rng.below(2);
            for (int i = 1; i <= n; ++i) {
                int other = 1 + rng.below(objectCount);
                // An additional object should differ from the main one, so a hit moves on by one
                // and wraps at the end: of 1500 objects, 7 becomes 8 and 1500 becomes 1.
                if (other == d.object)
                    other = other % objectCount + 1;
                more.insert({++moreId, d.id, other, i, fb::dayOrNull(d.date)});
            }
        }

        if (d.sanctionDate.isValid()) {
            const bool limited = d.sanctionKind == 1;
            // Drawn for every sanction, even where it is not stored, so the number of draws does
            // not depend on the kind.
            const QDate to = d.sanctionDate.addDays(rng.between(7, 60));
            // The plan's kinds run from 1, hence the index less one. The values in the braces are
            // evaluated from left to right, which fixes the order of the draws among them.
            sanctions.insert({++sanctionId, d.object, m_sanctionKinds.at(d.sanctionKind - 1),
                              QStringLiteral("%1/%2").arg(rng.between(1, 999)).arg(d.sanctionDate.year()),
                              fb::dayOrNull(d.sanctionDate), rng.pick(namebook::sanctionComments()).left(80),
                              1 + rng.below(6), limited ? 1 : 0,
                              limited ? QVariant(dateText(d.sanctionDate)) : QVariant(),
                              limited ? QVariant(dateText(to)) : QVariant(), d.id});
        }
    }
}
