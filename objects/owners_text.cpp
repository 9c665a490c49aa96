/*
 * Composes the printed text that lists the owners of an object, one after another. For each owner
 * row the kind selects a group of items, and an item is appended when its option is on and its
 * column has text, so the order of the calls is the order in print. A trader also gets the details
 * of one representative, read by a second query in the same transaction while the first is still
 * open. All items extend one result string, shared by the lambdas.
 */
#include "owners_text.h"

#include "db/query.h"
#include "report/print_text.h"

namespace {

// Both read from selectable stored procedures with "Select *", and the code takes the columns by
// name, so the names the procedures return must stay as they are used below.
const char kSelectOwnersMain[] = "Select * From ShowObjOwnersMain(:nObjId);";
const char kSelectOwnerRepresentatives[] = "Select * from ShowOregPerOwner(:n);";

// A column holding only spaces comes out empty and so counts as having no text.
QString trimmedText(const fb::Query &q, const char *column)
{
    return q.str(QLatin1String(column)).trimmed();
}

} // namespace

QStringList ownersTextStatements()
{
    return {QString::fromUtf8(kSelectOwnersMain), QString::fromUtf8(kSelectOwnerRepresentatives)};
}

QString ObjectOwnersText(fb::Database &db, const QList<TRegSetting> &options, int objectId)
{
    // For callers without a transaction; the scope lasts until the whole text is composed, since
    // the work is done by the overload below.
    fb::ReadScope tr(db);
    return ObjectOwnersText(tr, options, objectId);
}

QString ObjectOwnersText(fb::Transaction &tr, const QList<TRegSetting> &options, int objectId)
{
    auto on = [&options](const char *key) {
        for (const TRegSetting &o : options) {
            // The first entry with the key decides, and only the value 1 switches the item on. A
            // key that is not in the list counts as off.
            if (o.Key == QLatin1String(key))
                return o.Value == 1;
        }
        return false;
    };
    const QString S = QStringLiteral(" ");
    QString result;

    fb::Query om(tr, kSelectOwnersMain);
    om.bind(QStringLiteral("nObjId"), objectId);
    om.exec();
    while (om.next()) {
        // Each item goes in only when its option is on and its column has text.
        auto add = [&](const char *option, const char *column, auto &&compose) {
            // Reads from the current row of om. compose returns the complete new text, not just
            // the added part, so each one has to begin with result.
            const QString value = trimmedText(om, column);
            if (on(option) && !value.isEmpty())
                result = compose(value);
        };
        // The kinds are those of OwnerRecord: 0 a person, 1 a trader, 2 a foreign person. The
        // fallback -1 matches no case, so such a row adds only the line end.
        switch (om.toInt(QStringLiteral("Rokind"), -1)) {
        case 0:
            // S and the extra character put two spaces before the name. With every option on, a
            // person with name A, number B, settlement C and address D gives "  A  ЕГН: B, от:C,
            // D".
            add("PersonName", "RoName", [&](const QString &v) { return result + S + QLatin1Char(' ') + v; });
            add("PersonEgn", "REgn", [&](const QString &v) { return result + S + QStringLiteral(" ЕГН: ") + v; });
            add("PersonNasme", "ROnasmeName", [&](const QString &v) { return result + QStringLiteral(", от:") + v; });
            add("PersonAddr", "ROaddr", [&](const QString &v) { return result + QStringLiteral(", ") + v; });
            break;
        case 1: {
            // The firm's name in one pair of quotes and its legal form once, as every
            // printed name (a name typed with its form or its quotes keeps them).
            const QString form = on("VidFirm") ? trimmedText(om, "RNameINIORVID") : QString();
            // form is empty when VidFirm is off or the column is blank; the name is then only
            // quoted. Otherwise documentTraderName joins name and legal form.
            add("Firm", "RoName", [&](const QString &v) {
                return result + S + QLatin1Char(' ')
                       + (form.isEmpty() ? printtext::quoted(v) : printtext::documentTraderName(v, form));
            });
            // The legal form stands alone only when the name is switched off; with Firm on it is
            // already part of the name, and would appear twice.
            if (!on("Firm"))
                add("VidFirm", "RNameINIORVID", [&](const QString &v) { return result + S + QLatin1Char(' ') + v; });
            add("NasmeFirma", "ROnasmeName", [&](const QString &v) { return result + QStringLiteral(", седалище: ") + v; });
            add("AddrFirm", "ROaddr", [&](const QString &v) { return result + QStringLiteral(", адрес на управление: ") + v; });
            add("Dnom", "ROdnom", [&](const QString &v) { return result + QStringLiteral(", Дан.N: ") + v; });
            add("Bulstat", "RObulstat", [&](const QString &v) { return result + QStringLiteral(", БУЛСТАТ: ") + v; });
            add("Fdelo", "ROfdelo", [&](const QString &v) { return result + QStringLiteral(", Фирмено дело: ") + v; });
            // Begins without a comma because it is worded to continue the company file number
            // before it, though each has its own option.
            add("Fcourt", "ROnameCourtReg",
                [&](const QString &v) { return result + QStringLiteral(" на Фирмено отделение към окръжен съд: ") + v; });

            fb::Query oo(tr, kSelectOwnerRepresentatives);
            oo.bind(QStringLiteral("n"), om.toInt(QStringLiteral("RoownersId")));
            // Only the first representative the procedure returns is printed, even when the trader
            // has several.
            if (oo.execFirst()) {
                // The same rule as add, but reading from the representative's row in oo instead of
                // the owner's.
                auto addRep = [&](const char *option, const char *column, auto &&compose) {
                    const QString value = trimmedText(oo, column);
                    if (on(option) && !value.isEmpty())
                        result = compose(value);
                };
                addRep("FPersonFirm", "ROname", [&](const QString &v) { return result + QStringLiteral(" представляващ: ") + v; });
                addRep("FPersonFirmEgn", "REgn", [&](const QString &v) { return result + S + QStringLiteral("ЕГН: ") + v; });
                addRep("FPersonFirmKind", "RKindPersonName",
                       [&](const QString &v) { return result + S + QStringLiteral(", ") + v; });
                addRep("FPersonFirmNasme", "ROnasmeName", [&](const QString &v) { return result + QStringLiteral(", от: ") + v; });
                // The street number has no option of its own: it is added with the address, and
                // left out when the address is blank.
                addRep("FPersonFirmAddr", "ROaddr", [&](const QString &v) {
                    return result + QStringLiteral(", ") + v + QLatin1Char(' ') + trimmedText(oo, "ROaddr_NUM");
                });
            }
            oo.close();
            break;
        }
        case 2:
            // One space before the name here, not two as for kinds 0 and 1. The number comes from
            // the same REgn column as a person's but is labelled ЕНЧ.
            add("AlienName", "RoName", [&](const QString &v) { return result + QLatin1Char(' ') + v; });
            add("AlienEgn", "REgn", [&](const QString &v) { return result + QStringLiteral(" ЕНЧ: ") + v; });
            add("AlienNasme", "ROnasmeName", [&](const QString &v) { return result + QStringLiteral(", от: ") + v; });
            add("AlienAddr", "ROaddr", [&](const QString &v) { return result + QStringLiteral(", ") + v; });
            break;
        default:
            break;
        }
        // Ends each owner's text, the last one included, with a space, a line feed and a carriage
        // return in that order. An object without owners gives an empty text.
        result = result + QLatin1Char(' ') + QStringLiteral("\n\r");
    }
    om.close();
    return result;
}
