/*
 * Gets the database ready to supply places and then reads them into a PlaceBook. Settlements come
 * first, from the classifier's files or from a short built-in list when the database holds few.
 * The administration's own row and the streets are filled in next if they are blank, and the last
 * step reads everything back with postal codes matched by settlement code. The order matters: the
 * reading step throws unless the administration's code is already among the settlements. Data
 * present beforehand is kept, so a repeated run adds little or nothing.
 */
#include "place_loader.h"

#include "identifiers.h"
#include "name_book.h"
#include "random_source.h"

#include "db/query.h"
#include "nomenclatures/ekatte_import.h"
#include "nomenclatures/ekatte_table.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Five underscores ask for a code of five characters, the length of a settlement's code; the
// municipality rows added below have four, such as 0306.
const char kCountSettlements[] = "Select count(*) n from Eknm where NasmeCode like '_____'";
const char kInsertEknm[] =
    "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) values(?,?,?,?,?,?)";
const char kEknmExists[] = "Select count(*) n from Eknm where NasmeCode=?";
const char kSelectCfg[] = "Select NasmeCode from Cfg";
// There is no where clause, so the Cfg row must exist already: an Update on an empty table changes
// nothing.
const char kUpdateCfg[] =
    "Update Cfg set Owner=:Owner, RegionCode=:RegionCode, NasmeCode=:NasmeCode, Addr=:Addr, Tel=:Tel, "
    "Department=:Department, Manager=:Manager, Person=:Person, Dnom=:Dnom, Bulstat=:Bulstat, PKod=:PKod";
const char kCountStreets[] = "Select count(*) n from Streets";
const char kInsertStreet[] = "Insert into Streets(Prefix,StreetName,StreetAllName) values(?,?,?)";
// The order by Id matters to PlaceBook::street, which favours the first twenty. With 100 streets
// those twenty get 0.35 + 0.65 * 0.2 = 0.48 of the draws.
const char kSelectStreets[] = "Select Id, StreetAllName from Streets order by Id";
// The inner join gives no row when Cfg's code is missing from Eknm; readPlaces turns that into an
// exception.
const char kSelectOwn[] =
    "Select E.NasmeCode, E.cObl, E.cObs, E.NasmePrefix, E.NasmeAllName from Cfg C "
    "join Eknm E on E.NasmeCode=C.NasmeCode";
const char kSelectSettlements[] =
    "Select NasmeCode, cObl, cObs, NasmePrefix, NasmeAllName from Eknm where NasmeCode like '_____' "
    "order by NasmeCode";

// Real settlements with their classifier codes, for a database made without the
// classifier's tables: the municipality of Varna and the largest towns around.
struct BuiltInSettlement
{
    const char *code, *region, *municipality, *prefix, *name;
    int postalCode;
};
// Order counts here: the first town listed for a municipality gives the municipality row its name.
// Codes are read as Latin-1, prefixes and names as UTF-8.
constexpr BuiltInSettlement kBuiltIn[] = {
    {"10135", "03", "06", "гр.", "Варна", 9000},       {"30497", "03", "06", "с.", "Звездица", 9103},
    {"38354", "03", "06", "с.", "Константиново", 9180}, {"35701", "03", "06", "с.", "Каменар", 9102},
    {"72709", "03", "06", "с.", "Тополи", 9140},       {"35211", "03", "06", "с.", "Казашко", 9140},
    {"00182", "03", "02", "гр.", "Аксаково", 9154},     {"32278", "03", "02", "гр.", "Игнатиево", 9143},
    {"39983", "03", "02", "с.", "Крумово", 9149},      {"37246", "03", "02", "с.", "Климентово", 9150},
    {"20482", "03", "14", "гр.", "Девня", 9160},        {"58503", "03", "24", "гр.", "Провадия", 9200},
    {"03719", "03", "04", "гр.", "Белослав", 9178},     {"70175", "03", "26", "гр.", "Суворово", 9170},
    {"12574", "03", "09", "гр.", "Вълчи дол", 9280},    {"02508", "08", "03", "гр.", "Балчик", 9600},
    {"35064", "08", "17", "гр.", "Каварна", 9650},      {"72624", "08", "28", "гр.", "Добрич", 9300},
    {"68134", "22", "46", "гр.", "София", 1000},        {"56784", "16", "22", "гр.", "Пловдив", 4000},
    {"07079", "02", "04", "гр.", "Бургас", 8000},       {"53045", "02", "15", "гр.", "Обзор", 8250},
    {"63427", "18", "27", "гр.", "Русе", 7000},         {"68850", "24", "31", "гр.", "Стара Загора", 6000},
    {"56722", "15", "24", "гр.", "Плевен", 5800},       {"83510", "27", "30", "гр.", "Шумен", 9700},
    {"67338", "20", "20", "гр.", "Сливен", 8800},
};
// Has to be one of the codes in kBuiltIn, otherwise a database filled from that list has no
// settlement for the administration. The region code and postal code written to Cfg repeat that
// entry's values.
constexpr const char *kOwnSettlement = "10135";

// What a table's column is called in the classifier's files, any of a few spellings.
int columnOf(const EkatteTable &t, std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return t.column(list);
}

} // namespace

// An empty ekatteDir means there are no classifier files: settlements and postal codes then come
// from the built-in list.
PlaceLoader::PlaceLoader(fb::Database &db, QString ekatteDir) : m_db(db), m_ekatteDir(std::move(ekatteDir))
{
}

// The random source is used only if Cfg has no settlement code yet, so the same seed can give
// different later draws on a fresh database and on one already set up.
PlaceBook PlaceLoader::load(RandomSource &rng)
{
    // The built-in list has 27 settlements, so a database holding just those comes through here
    // again on the next run, and can still take the full classifier if its files have since been
    // supplied.
    if (settlementCount() < 100) {
        if (!m_ekatteDir.isEmpty() && QFileInfo::exists(m_ekatteDir + QStringLiteral("/Ek_atte.xls")))
            importClassifier();
        else
            insertBuiltInSettlements();
    } else {
        m_note = QStringLiteral("settlements: kept the %1 in the database").arg(settlementCount());
    }
    ensureAdministration(rng);
    ensureStreets();
    return readPlaces();
}

int PlaceLoader::settlementCount()
{
    fb::ReadScope tr(m_db);
    fb::Query q(tr, QString::fromLatin1(kCountSettlements));
    // The result needs no check, as a count(*) returns a row even for an empty table.
    q.execFirst();
    return q.toInt(QStringLiteral("n"));
}

void PlaceLoader::importClassifier()
{
    const QString dir = m_ekatteDir + QLatin1Char('/');
    const EkatteTable regions = ReadEkatteTable(dir + QStringLiteral("Ek_obl.xls"));
    const EkatteTable municipalities = ReadEkatteTable(dir + QStringLiteral("Ek_obst.xls"));
    const EkatteTable settlements = ReadEkatteTable(dir + QStringLiteral("Ek_atte.xls"));
    EkatteImporter importer(m_db);
    const EkatteImportReport report = importer.run(&regions, &municipalities, &settlements);
    m_note = QStringLiteral("settlements: imported %1 from %2").arg(report.settlements.added).arg(m_ekatteDir);
}

void PlaceLoader::insertBuiltInSettlements()
{
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query exists(tr, QString::fromLatin1(kEknmExists));
        fb::Query insert(tr, QString::fromLatin1(kInsertEknm));
        // Adds a row unless its code is already present, which lets the list be applied again over
        // a partly filled table.
        auto add = [&](const QString &code, const QString &region, const QString &municipality,
                       const QString &prefix, const QString &name) {
            exists.bind(0, code);
            exists.execFirst();
            const bool there = exists.toInt(QStringLiteral("n")) > 0;
            // One query object serves all calls of add, so its cursor is closed before the next
            // bind.
            exists.close();
            if (there)
                return;
            insert.bind(0, code);
            insert.bind(1, region);
            insert.bind(2, municipality);
            // The statement takes the name before the prefix, the reverse of add's parameters.
            insert.bind(3, name);
            insert.bind(4, prefix);
            insert.bind(5, prefix + QLatin1Char(' ') + name);
            insert.exec();
        };
        // Аксаково adds 00182 and then the municipality 0302; Игнатиево, also in 0302, adds 32278
        // but finds 0302 taken and leaves it named Аксаково. Villages add no municipality row.
        for (const BuiltInSettlement &s : kBuiltIn) {
            const QString region = QString::fromLatin1(s.region);
            const QString municipality = QString::fromLatin1(s.municipality);
            add(QString::fromLatin1(s.code), region, municipality, QString::fromUtf8(s.prefix),
                QString::fromUtf8(s.name));
            // The municipality itself: region code followed by its own code.
            if (QString::fromUtf8(s.prefix) == QStringLiteral("гр.") && municipality.size() == 2)
                add(region + municipality, region, municipality, QStringLiteral("общ."), QString::fromUtf8(s.name));
        }
    });
    m_note = QStringLiteral("settlements: the built-in list of %1 (no classifier tables found)")
                 .arg(std::size(kBuiltIn));
}

// A Cfg with any settlement code is left wholly alone, even if its other fields are blank. The
// read scope ends before the write scope opens.
void PlaceLoader::ensureAdministration(RandomSource &rng)
{
    QString code;
    {
        fb::ReadScope tr(m_db);
        fb::Query q(tr, QString::fromLatin1(kSelectCfg));
        if (q.execFirst())
            code = q.str(QStringLiteral("NasmeCode")).trimmed();
    }
    if (!code.isEmpty())
        return;
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query u(tr, QString::fromLatin1(kUpdateCfg));
        u.bind(QStringLiteral("Owner"), QStringLiteral("Варна"));
        u.bind(QStringLiteral("RegionCode"), QStringLiteral("03"));
        u.bind(QStringLiteral("NasmeCode"), QString::fromLatin1(kOwnSettlement));
        u.bind(QStringLiteral("Addr"), QStringLiteral("бул. Осми приморски полк 43"));
        u.bind(QStringLiteral("Tel"), QStringLiteral("052 820 111"));
        u.bind(QStringLiteral("Department"), QStringLiteral("Дирекция Търговия и туризъм"));
        // Cut to at most 28 characters; a name like "Иван Петров Георгиев" has 20 and stays whole.
        u.bind(QStringLiteral("Manager"), namebook::personName(rng, false).left(28));
        u.bind(QStringLiteral("Person"), namebook::personName(rng, true).left(28));
        u.bind(QStringLiteral("Dnom"), identifiers::taxNumber(rng));
        u.bind(QStringLiteral("Bulstat"), identifiers::bulstat(rng));
        u.bind(QStringLiteral("PKod"), QStringLiteral("9000"));
        u.exec();
    });
}

// Works on all or nothing: a single existing street keeps the built-in ones out. PlaceBook::street
// draws an index below the list's size, so the list must not end up empty.
void PlaceLoader::ensureStreets()
{
    int count = 0;
    {
        fb::ReadScope tr(m_db);
        fb::Query q(tr, QString::fromLatin1(kCountStreets));
        q.execFirst();
        count = q.toInt(QStringLiteral("n"));
    }
    if (count > 0)
        return;
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        fb::Query insert(tr, QString::fromLatin1(kInsertStreet));
        for (const namebook::Street &s : namebook::streets()) {
            insert.bind(0, s.prefix);
            insert.bind(1, s.name);
            insert.bind(2, s.prefix + QLatin1Char(' ') + s.name);
            insert.exec();
        }
    });
}

// Starts from the built-in codes and lets the file override them, since QHash::insert replaces the
// value of a key already there. A missing file, missing column or read error leaves what has been
// gathered so far.
QHash<QString, int> PlaceLoader::postalCodes() const
{
    QHash<QString, int> codes;
    for (const BuiltInSettlement &s : kBuiltIn)
        codes.insert(QString::fromLatin1(s.code), s.postalCode);
    // With an empty directory this path would point at the file system's root, hence the isEmpty
    // test beside the existence check.
    const QString file = m_ekatteDir + QStringLiteral("/settlements_loc.csv");
    if (m_ekatteDir.isEmpty() || !QFileInfo::exists(file))
        return codes;
    try {
        const EkatteTable t = ReadEkatteTable(file);
        const int cCode = columnOf(t, {"ekatte"});
        const int cPostal = columnOf(t, {"postal code"});
        if (cCode < 0 || cPostal < 0)
            return codes;
        for (const QStringList &row : t.rows) {
            // A short row, a blank or a non-number all come out as 0 and are skipped, so they
            // can't wipe out a built-in code.
            const int postal = row.value(cPostal).trimmed().toInt();
            if (postal > 0)
                codes.insert(row.value(cCode).trimmed(), postal);
        }
    } catch (const EkatteReadError &) {
        // Postal codes are a nicety: without the file the addresses simply have none.
    }
    return codes;
}

PlaceBook PlaceLoader::readPlaces()
{
    const QHash<QString, int> postal = postalCodes();
    PlaceBook book;
    // A settlement with no known postal code gets 0. Any prefix that doesn't begin with "гр"
    // counts as a village.
    auto settlementOf = [&](const fb::Query &q) {
        Settlement s;
        s.code = q.str(QStringLiteral("NasmeCode")).trimmed();
        s.region = q.str(QStringLiteral("cObl")).trimmed();
        s.allName = q.str(QStringLiteral("NasmeAllName")).trimmed();
        s.postalCode = postal.value(s.code);
        s.town = q.str(QStringLiteral("NasmePrefix")).trimmed().startsWith(QStringLiteral("гр"));
        return s;
    };
    QString ownObl;
    QString ownObs;
    // One read scope covers the three queries below; the postal codes file is read before it
    // opens.
    fb::ReadScope tr(m_db);
    {
        // Runs before the settlements are listed, because the loop compares each one with the
        // region and municipality found here.
        fb::Query q(tr, QString::fromLatin1(kSelectOwn));
        if (!q.execFirst())
            throw std::runtime_error("the administration's settlement (CFG.NASMECODE) is not in EKNM");
        book.own = settlementOf(q);
        ownObl = q.str(QStringLiteral("cObl")).trimmed();
        ownObs = q.str(QStringLiteral("cObs")).trimmed();
    }
    {
        fb::Query q(tr, QString::fromLatin1(kSelectSettlements));
        q.exec();
        while (q.next()) {
            const Settlement s = settlementOf(q);
            // Both codes must match, as municipality numbers repeat between regions: Провадия is
            // 24 in region 03, Плевен is 24 in region 15. A local settlement also goes into towns
            // or villages.
            if (q.str(QStringLiteral("cObl")).trimmed() == ownObl && q.str(QStringLiteral("cObs")).trimmed() == ownObs)
                book.local.append(s);
            if (s.town)
                book.towns.append(s);
            else
                book.villages.append(s);
        }
    }
    {
        fb::Query q(tr, QString::fromLatin1(kSelectStreets));
        q.exec();
        while (q.next())
            book.streets.append({q.toInt(QStringLiteral("Id")), q.str(QStringLiteral("StreetAllName")).trimmed()});
    }
    // Keeps the rule that local includes the own settlement even when the listing matched nothing,
    // for instance if the own code isn't five characters long.
    if (book.local.isEmpty())
        book.local.append(book.own);
    return book;
}
