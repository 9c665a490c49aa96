/*
 * Runs the queries on the KV_WEB_* objects and turns their rows into the values that the pages,
 * the JSON and the CSV show. Each method opens its own read scope on the shared database and reads
 * through it. readSnapshot() takes the whole list in raw form for speed, calling kinds() and
 * municipality() first, while verify() asks afresh for one document and works out its state. No
 * row is an ordinary outcome here: it gives false, an empty value or no document.
 */
#include "public_register.h"

#include "db/query.h"

#include <QDateTime>

namespace web {
namespace {

// An absent value gives an empty text, which the pages show as "безсрочен" and the JSON as null. A
// time of day is dropped: 2020-01-31 00:00 becomes "31.01.2020".
QString dateText(const QVariant &value)
{
    return value.isValid() ? value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString trimmed(const fb::Query &q, const char *column)
{
    return q.str(QLatin1String(column)).trimmed();
}

// "ул. Липа № 7": the object's street and its number.
QString addressOf(const QString &street, const QString &houseNumber)
{
    // With a number but no street, the trimming takes off the leading space: "" and "7" give "№
    // 7".
    return houseNumber.isEmpty() ? street : (street + QStringLiteral(" № ") + houseNumber).trimmed();
}

} // namespace

// An ended document leaves the switch and takes its text from the status name in lower case, so
// "Прекратен" reads "прекратен"; without a name it is just "не е в сила".
QString VerifiedDocument::stateText() const
{
    switch (state) {
    case State::Valid:
        return QStringLiteral("валиден");
    case State::Expired:
        return QStringLiteral("изтекъл на ") + document.validUntil;
    case State::Ended:
        break;
    }
    return endedAs.isEmpty() ? QStringLiteral("не е в сила") : endedAs.toLower();
}

// These words are part of the JSON answer and also the CSS classes of the state box on the
// verification page, so changing one means changing the style rules too.
QString VerifiedDocument::stateName() const
{
    switch (state) {
    case State::Valid:
        return QStringLiteral("valid");
    case State::Expired:
        return QStringLiteral("expired");
    case State::Ended:
        break;
    }
    return QStringLiteral("ended");
}

bool PublicRegister::isPublished()
{
    fb::ReadScope scope(m_db);
    fb::Query q(scope, "select RHASWEB from KV_WEB_SWITCH");
    // A missing row counts as not published, the same as any value other than 1.
    return q.execFirst() && q.toInt(QStringLiteral("RHASWEB")) == 1;
}

QList<DocumentKind> PublicRegister::kinds()
{
    fb::ReadScope scope(m_db);
    fb::Query q(scope, "select RID, RNAME from KV_WEB_KINDS order by RNAME");
    q.exec();
    QList<DocumentKind> kinds;
    while (q.next())
        kinds.append({q.toInt(QStringLiteral("RID")), trimmed(q, "RNAME")});
    return kinds;
}

Municipality PublicRegister::municipality()
{
    fb::ReadScope scope(m_db);
    fb::Query q(scope, "select RNAME, RADDR, RPKOD, RNASMENAME, RTEL from KV_WEB_MUNICIPALITY");
    Municipality m;
    if (!q.execFirst())
        return m;
    m.name = trimmed(q, "RNAME");
    // The address is built from the parts that are filled, so no stray comma or space appears:
    // "ул. Липа 1", "1234" and "Липово" give "ул. Липа 1, 1234 Липово", and without a street just
    // "1234 Липово".
    QStringList place;
    for (const char *column : {"RPKOD", "RNASMENAME"}) {
        if (const QString part = trimmed(q, column); !part.isEmpty())
            place << part;
    }
    QStringList address;
    if (const QString street = trimmed(q, "RADDR"); !street.isEmpty())
        address << street;
    if (!place.isEmpty())
        address << place.join(QLatin1Char(' '));
    m.address = address.join(QStringLiteral(", "));
    m.phone = trimmed(q, "RTEL");
    return m;
}

std::shared_ptr<const RegisterSnapshot> PublicRegister::readSnapshot()
{
    auto snapshot = std::make_shared<RegisterSnapshot>();
    // The call needs this->, because the new variable already hides the method of the same name in
    // its own initializer; the next line is the same.
    QList<DocumentKind> kinds = this->kinds();
    Municipality municipality = this->municipality();
    // Taken before the documents are queried, so the time shown to visitors is never later than
    // the reading of the list.
    const QDateTime readAt = QDateTime::currentDateTime();
    fb::ReadScope scope(m_db);
    // The cells below are taken by their position in this select list, from 0 for RKINDDOC to 13
    // for RADDR_NUM; a column added or moved here shifts those numbers. The newest documents come
    // first, and the rows are added in that order.
    fb::Query q(scope, "select RKINDDOC, RDOCDATE_D, RHASSROK, RDOCTODATE, RKINDDOCNAME, RDOCNUM, RDOCDATE, "
                       "ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME, RSTREETNAME, RADDR_NUM "
                       "from KV_WEB_DOCS order by RDOCDATE_ORDER desc, RID desc");
    q.exec();
    using Cell = fb::Query::RawCell;
    using Column = RegisterSnapshot::Column;
    // A cell that holds no text, such as a null, becomes an empty view. The view copies nothing
    // and refers to the cell's own bytes.
    const auto text = [](const Cell &cell) {
        return cell.kind == Cell::Kind::Text ? QByteArrayView(cell.text, cell.size) : QByteArrayView();
    };
    // The engine's timestamp keeps the day number in its upper half.
    const auto day = [](const Cell &cell) { return int(cell.number >> 32); };
    // Both buffers live outside the loop body, so their bytes are still there when add() reads the
    // row.
    QByteArray validUntil, address;
    // The rows are taken as the engine gives them: only the distinct texts are decoded.
    while (q.nextRaw()) {
        RegisterSnapshot::Row row;
        const Cell kind = q.rawCell(0), issuedOn = q.rawCell(1), hasTerm = q.rawCell(2), term = q.rawCell(3);
        // -1 stands for a row without a kind.
        row.kind = kind.kind == Cell::Kind::Int ? int(kind.number) : -1;
        // The flag tells a missing date from day number 0, which is what issuedDay holds in both
        // cases.
        row.hasIssuedDay = issuedOn.kind == Cell::Kind::Timestamp;
        row.issuedDay = row.hasIssuedDay ? day(issuedOn) : 0;
        validUntil.clear();
        // The term counts only when RHASSROK is 1 and a date is really there; otherwise the text
        // stays as cleared above, so no row inherits the term of the one before.
        if (hasTerm.kind == Cell::Kind::Int && hasTerm.number == 1 && term.kind == Cell::Kind::Timestamp)
            validUntil = dateText(fb::Query::timestampValue(term.number)).toLatin1();
        row.texts[Column::ValidUntil] = validUntil;
        row.texts[Column::Kind] = text(q.rawCell(4));
        row.texts[Column::Number] = text(q.rawCell(5));
        row.texts[Column::Issued] = text(q.rawCell(6));
        row.texts[Column::Operator] = text(q.rawCell(7));
        row.texts[Column::Bulstat] = text(q.rawCell(8));
        row.texts[Column::ObjectKind] = text(q.rawCell(9));
        row.texts[Column::Object] = text(q.rawCell(10));
        row.texts[Column::Settlement] = text(q.rawCell(11));
        const QByteArrayView street = text(q.rawCell(12)).trimmed();
        const QByteArrayView houseNumber = text(q.rawCell(13)).trimmed();
        // "ул. Липа № 7"; the sign of the number is byte 0xB9 in the code page.
        address = houseNumber.isEmpty() ? street.toByteArray()
                                        : (street.toByteArray() + " \xB9 " + houseNumber.toByteArray()).trimmed();
        row.texts[Column::Address] = address;
        snapshot->add(row);
    }
    // The last step, once all rows are added. The kinds and the municipality are moved away and
    // must not be used after it.
    snapshot->finish(std::move(kinds), std::move(municipality), readAt);
    return snapshot;
}

std::optional<VerifiedDocument> PublicRegister::verify(const QString &code)
{
    fb::ReadScope scope(m_db);
    fb::Query q(scope, "select RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCSTATUS, RDOCSTATUSNAME, RHASSROK, RDOCTODATE, "
                       "ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME, RSTREETNAME, RADDR_NUM, "
                       "RTODAY from KV_WEB_VERIFY(:code)");
    q.bind(QStringLiteral("code"), code);
    if (!q.execFirst())
        return std::nullopt;
    VerifiedDocument v;
    PublicDocument &d = v.document;
    d.kind = trimmed(q, "RKINDDOCNAME");
    d.number = trimmed(q, "RDOCNUM");
    d.issued = trimmed(q, "RDOCDATE");
    const bool hasTerm = q.toInt(QStringLiteral("RHASSROK")) == 1;
    const QVariant term = q.value(QStringLiteral("RDOCTODATE"));
    if (hasTerm)
        d.validUntil = dateText(term);
    d.operatorName = trimmed(q, "ROPERATORNAME");
    d.bulstat = trimmed(q, "ROPERATORBULSTAT");
    d.objectKind = trimmed(q, "ROBJVIDNAME");
    d.objectName = trimmed(q, "ROBJNAME");
    d.settlement = trimmed(q, "RNASMENAME");
    d.address = addressOf(trimmed(q, "RSTREETNAME"), trimmed(q, "RADDR_NUM"));
    // The same rule as the published list: status 0 and a term not passed on the server's today.
    const QVariant status = q.value(QStringLiteral("RDOCSTATUS"));
    // The status is looked at first, so a withdrawn document whose term has also passed is shown
    // as ended, not expired. A null status counts as ended too. Only dates are compared, and
    // strictly: a term of 31.01.2020 is still valid on that day and expired on 01.02.2020. A
    // document marked as having a term but without its date stays at the default, Valid.
    if (!status.isValid() || status.toInt() != 0) {
        v.state = VerifiedDocument::State::Ended;
        v.endedAs = trimmed(q, "RDOCSTATUSNAME");
    } else if (hasTerm && term.isValid()
               && term.toDateTime().date() < q.value(QStringLiteral("RTODAY")).toDateTime().date()) {
        v.state = VerifiedDocument::State::Expired;
    }
    return v;
}

} // namespace web
