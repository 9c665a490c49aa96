/*
 * Compares the rows of the classifier's tables with REGIONS and EKNM and writes only the
 * differences. run() loads both database tables into hashes inside one write scope, then takes
 * regions, municipalities and settlements in that order, because the later stages resolve their
 * codes and names through what the earlier ones left in the hashes. A row that fails a check is
 * counted as skipped and gets a note; the others are inserted, updated or counted as unchanged.
 * The hashes are brought up to date after a row is stored, so they mirror the open transaction.
 * Municipalities and settlements share EKNM, one hash and one pair of statements.
 */
#include "ekatte_import.h"

#include "address_tables.h"

#include "db/query.h"

#include <QSet>

namespace {

// The classifier's three-letter region codes and the two-digit codes this
// program keeps (the country's official numbering of its regions).
const struct
{
    const char *letters;
    const char *code;
} kRegionCodes[] = {
    {"BLG", "01"}, {"BGS", "02"}, {"VAR", "03"}, {"VTR", "04"}, {"VID", "05"}, {"VRC", "06"}, {"GAB", "07"},
    {"DOB", "08"}, {"KRZ", "09"}, {"KNL", "10"}, {"LOV", "11"}, {"MON", "12"}, {"PAZ", "13"}, {"PER", "14"},
    {"PVN", "15"}, {"PDV", "16"}, {"RAZ", "17"}, {"RSE", "18"}, {"SLS", "19"}, {"SLV", "20"}, {"SML", "21"},
    {"SOF", "22"}, {"SFO", "23"}, {"SZR", "24"}, {"TGV", "25"}, {"HKV", "26"}, {"SHU", "27"}, {"JAM", "28"},
};

// Widths of the columns the import writes; a longer text is skipped, not cut.
constexpr int kRegionNameWidth = 30;
constexpr int kNameWidth = 40;
constexpr int kPrefixWidth = 10;
// A prefix of 10 and a name of 40 characters fill this exactly, since the full name joins them
// with no blank between.
constexpr int kAllNameWidth = 50;

const QString kMunicipalityPrefix = QStringLiteral("общ.");

const QString kSelectRegions = QStringLiteral("Select RegionCode, RegionName from Regions");
const QString kSelectEknm = QStringLiteral("Select Eknm.*, RDB$RECORD_VERSION from Eknm");

// The import writes the classifier as it is published, whoever changed a row before.
fb::FieldTable<SettlementRecord> importedSettlements()
{
    return settlementFields().without({QString::fromLatin1(fb::kRowVersionColumn)});
}

// The version takes no part: a record built from a file row has version 0, while one read from
// EKNM carries the row's own, so comparing it could count rows with equal texts as changed.
bool sameSettlement(const SettlementRecord &a, const SettlementRecord &b)
{
    return a.code == b.code && a.cObl == b.cObl && a.cObs == b.cObs && a.name == b.name && a.prefix == b.prefix
           && a.allName == b.allName;
}

// A column of -1 is one the table does not have, and value() returns an empty string for a row
// shorter than the header. Both cases read as an empty cell, so callers need only test for
// emptiness.
QString cell(const QStringList &row, int column)
{
    return column >= 0 ? row.value(column).trimmed() : QString();
}

// False for an empty text. importSettlements relies on this: an empty code is not padded to 00000
// and so is reported as a wrong code, not as a service record.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The prefix of a settlement from the columns a table has: "t_v_m" itself, the
// kind code (1 town, 3 village, 7 monastery) or a village flag (1 village, 0 town).
QString prefixOf(const EkatteTable &t, const QStringList &row)
{
    // A filled t_v_m cell is taken as it stands; the kind and then the village flag are consulted
    // only when it is empty or its column is absent.
    const QString tvm = cell(row, t.column({QStringLiteral("t_v_m")}));
    if (!tvm.isEmpty())
        return tvm;
    const QString kind = cell(row, t.column({QStringLiteral("kind")}));
    if (kind == QLatin1String("1"))
        return QStringLiteral("гр.");
    if (kind == QLatin1String("3"))
        return QStringLiteral("с.");
    if (kind == QLatin1String("7"))
        return QStringLiteral("ман.");
    const QString village = cell(row, t.column({QStringLiteral("village")}));
    if (village == QLatin1String("1"))
        return QStringLiteral("с.");
    if (village == QLatin1String("0"))
        return QStringLiteral("гр.");
    // With no usable column the prefix stays empty, and importSettlements skips the row for it.
    return {};
}

// Rows are numbered as a spreadsheet shows them: the index starts at 0 and the header takes row 1,
// so index 0 is reported as row 2. Only the last part of the path is shown.
QString rowNote(const EkatteTable &t, int index, const QString &why)
{
    return QStringLiteral("%1, ред %2: %3").arg(t.fileName.section(QLatin1Char('/'), -1)).arg(index + 2).arg(why);
}

QString countsLine(const QString &what, const EkatteCounts &c)
{
    return QStringLiteral("%1: добавени %2, променени %3, без промяна %4, пропуснати %5")
        .arg(what)
        .arg(c.added)
        .arg(c.changed)
        .arg(c.unchanged)
        .arg(c.skipped);
}

} // namespace

QString EkatteImportReport::text() const
{
    QStringList lines;
    lines << QStringLiteral("Зареждането на класификатора ЕКАТТЕ завърши.");
    lines << countsLine(QStringLiteral("Области"), regions);
    lines << countsLine(QStringLiteral("Общини"), municipalities);
    lines << countsLine(QStringLiteral("Населени места"), settlements);
    // With 20 notes the report shows the first 15 and closes with a line for the other 5. The
    // skipped counts above still cover all of them.
    constexpr int kShownNotes = 15;
    if (!notes.isEmpty()) {
        lines << QString() << QStringLiteral("Пропуснати редове:");
        lines << notes.mid(0, kShownNotes);
        if (notes.size() > kShownNotes)
            lines << QStringLiteral("... и още %1").arg(notes.size() - kShownNotes);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList EkatteImporter::statements()
{
    return {kSelectRegions, kSelectEknm, regionFields().insert(), regionFields().update(),
            importedSettlements().insert(), importedSettlements().update()};
}

EkatteImporter::EkatteImporter(fb::Database &db)
    : m_db(db)
{
}

// Searches the fixed table only, so letters that a run has learned from a region's name are not
// found here. Blanks around the letters and their case do not matter.
QString EkatteImporter::regionCodeOf(const QString &letters)
{
    const QString key = letters.trimmed().toUpper();
    for (const auto &r : kRegionCodes) {
        if (key == QLatin1String(r.letters))
            return QString::fromLatin1(r.code);
    }
    return {};
}

EkatteImportReport EkatteImporter::run(const EkatteTable *regions, const EkatteTable *municipalities,
                                       const EkatteTable *settlements)
{
    EkatteImportReport report;
    m_done = 0;
    // A missing table counts as zero rows. As step() runs once for each row, skipped ones
    // included, the last progress call of a completed run has done equal to total.
    m_total = int((regions ? regions->rows.size() : 0) + (municipalities ? municipalities->rows.size() : 0)
                  + (settlements ? settlements->rows.size() : 0));
    // Seeded from the fixed table whether or not a regions table is given, so that municipalities
    // and settlements can be resolved without one.
    for (const auto &r : kRegionCodes)
        m_regionLetters.insert(QString::fromLatin1(r.letters), QString::fromLatin1(r.code));
    fb::inWriteScope(m_db, [&](fb::Transaction &tr) {
        loadExisting(tr);
        // Both statements are bound to this transaction and serve municipalities and settlements
        // alike; storeEknm picks one of the two, so they must exist before either import starts.
        m_insertEknm = std::make_unique<fb::Query>(tr, importedSettlements().insert());
        m_updateEknm = std::make_unique<fb::Query>(tr, importedSettlements().update());
        if (regions)
            importRegions(tr, *regions, report);
        if (municipalities)
            importMunicipalities(*municipalities, report);
        if (settlements)
            importSettlements(*settlements, report);
    });
    m_insertEknm.reset();
    m_updateEknm.reset();
    return report;
}

// Runs inside the write scope, so the comparison uses the same transaction as the writes. Both
// hashes are cleared first, which keeps rows of an earlier run from passing for existing ones.
void EkatteImporter::loadExisting(fb::Transaction &tr)
{
    m_regionNames.clear();
    m_eknm.clear();
    fb::Query r(tr, kSelectRegions);
    r.exec();
    while (r.next())
        m_regionNames.insert(r.str(QStringLiteral("REGIONCODE")), r.str(QStringLiteral("REGIONNAME")));
    fb::Query e(tr, kSelectEknm);
    e.exec();
    while (e.next()) {
        // Municipalities and settlements land in the same hash. Should two rows have the same
        // code, the one read last remains.
        const SettlementRecord row = settlementFields().recordOf(e);
        m_eknm.insert(row.code, row);
    }
}

// Called from the increment part of the import loops, so a row left by continue is counted too.
// The progress callback runs while the write scope is still open.
void EkatteImporter::step()
{
    ++m_done;
    if (progress)
        progress(m_done, m_total);
}

void EkatteImporter::importRegions(fb::Transaction &tr, const EkatteTable &t, EkatteImportReport &report)
{
    const int cLetters = t.column({QStringLiteral("oblast")});
    const int cName = t.column({QStringLiteral("name")});
    if (cLetters < 0 || cName < 0)
        throw EkatteReadError(QStringLiteral("Файлът %1 няма колоните oblast и name на таблицата на областите").arg(t.fileName));
    fb::Query insert(tr, regionFields().insert());
    fb::Query update(tr, regionFields().update());
    QSet<QString> seen;
    EkatteCounts &counts = report.regions;
    for (int i = 0; i < t.rows.size(); ++i, step()) {
        const QString letters = cell(t.rows[i], cLetters).toUpper();
        const QString name = cell(t.rows[i], cName);
        QString code = m_regionLetters.value(letters);
        if (code.isEmpty()) {
            // A region the program does not know by its letters is taken by its name.
            code = m_regionNames.key(name);
            // Remembered for the rest of the import: the municipalities and settlements of this
            // region begin with the same letters and would otherwise be skipped as unknown.
            if (!code.isEmpty())
                m_regionLetters.insert(letters, code);
        }
        QString why;
        if (letters.isEmpty() || name.isEmpty())
            why = QStringLiteral("липсва код или име на област");
        else if (code.isEmpty())
            why = QStringLiteral("непознат код на област %1 (%2)").arg(letters, name);
        else if (name.size() > kRegionNameWidth)
            why = QStringLiteral("името на област %1 е твърде дълго").arg(name);
        else if (seen.contains(code))
            why = QStringLiteral("областта %1 се среща повторно").arg(name);
        if (!why.isEmpty()) {
            ++counts.skipped;
            report.notes << rowNote(t, i, why);
            continue;
        }
        // Only accepted rows enter the set. If a row was skipped, say for a name that is too long,
        // a later good row with the same code is still stored.
        seen.insert(code);
        const RegionRecord region{code, name};
        if (!m_regionNames.contains(code)) {
            regionFields().bind(insert, region, fb::Insert);
            insert.exec();
            ++counts.added;
        } else if (m_regionNames.value(code) != name) {
            regionFields().bind(update, region, fb::Update, code);
            update.exec();
            ++counts.changed;
        } else {
            ++counts.unchanged;
        }
        // Keeps the hash equal to the table, because municipalityByNames later finds a region by
        // its name and has to see the name just written.
        m_regionNames.insert(code, name);
    }
}

void EkatteImporter::importMunicipalities(const EkatteTable &t, EkatteImportReport &report)
{
    // column() returns the first of these names that the header has, so "code" is used only when
    // neither of the other two is there.
    const int cCode = t.column({QStringLiteral("obstina"), QStringLiteral("municipality code"), QStringLiteral("code")});
    const int cName = t.column({QStringLiteral("name")});
    if (cCode < 0 || cName < 0)
        throw EkatteReadError(QStringLiteral("Файлът %1 няма колоните obstina и name на таблицата на общините").arg(t.fileName));
    QSet<QString> seen;
    EkatteCounts &counts = report.municipalities;
    for (int i = 0; i < t.rows.size(); ++i, step()) {
        const QString obstina = cell(t.rows[i], cCode).toUpper();
        const QString name = cell(t.rows[i], cName);
        // "VAR05" splits into VAR, which maps to 03, and 05, so the municipality is stored under
        // 0305.
        const QString region = m_regionLetters.value(obstina.left(3));
        const QString cObs = obstina.mid(3);
        const QString code = region + cObs;
        QString why;
        // Five characters with digits from the fourth on leave exactly two digits for cObs.
        // Together with a two-character region the key has four characters, so it cannot collide
        // with a five-digit settlement code in the shared hash.
        if (obstina.size() != 5 || !allDigits(cObs) || name.isEmpty())
            why = QStringLiteral("неправилен код или липсващо име на община: %1 %2").arg(obstina, name);
        else if (region.isEmpty())
            why = QStringLiteral("непозната област на община %1 (%2)").arg(obstina, name);
        else if (kMunicipalityPrefix.size() + name.size() > kAllNameWidth || name.size() > kNameWidth)
            why = QStringLiteral("името на община %1 е твърде дълго").arg(name);
        else if (seen.contains(code))
            why = QStringLiteral("общината %1 се среща повторно").arg(obstina);
        if (!why.isEmpty()) {
            ++counts.skipped;
            report.notes << rowNote(t, i, why);
            continue;
        }
        seen.insert(code);
        storeEknm({code, region, cObs, name, kMunicipalityPrefix, kMunicipalityPrefix + name}, counts);
    }
}

void EkatteImporter::importSettlements(const EkatteTable &t, EkatteImportReport &report)
{
    const int cCode = t.column({QStringLiteral("ekatte")});
    const int cName = t.column({QStringLiteral("name")});
    const int cObstina = t.column({QStringLiteral("obstina"), QStringLiteral("municipality code")});
    const int cProvince = t.column({QStringLiteral("province")});
    const int cMunicipality = t.column({QStringLiteral("municipality")});
    // The municipality code column is required although its cells may be empty. The province and
    // municipality columns are optional: without them cell() gives empty names and an empty code
    // stays unresolved.
    if (cCode < 0 || cName < 0 || cObstina < 0)
        throw EkatteReadError(
            QStringLiteral("Файлът %1 няма колоните ekatte, name и obstina на таблицата на населените места").arg(t.fileName));
    QSet<QString> seen;
    EkatteCounts &counts = report.settlements;
    for (int i = 0; i < t.rows.size(); ++i, step()) {
        const QStringList &row = t.rows[i];
        // A cell holding 151 becomes 00151 below. A code that is too long or has other characters
        // is left as it is and refused by the checks.
        QString code = cell(row, cCode);
        // Spreadsheets that took the code for a number dropped its leading zeros.
        if (allDigits(code) && code.size() < 5)
            code = code.rightJustified(5, QLatin1Char('0'));
        const QString name = cell(row, cName);
        const QString prefix = prefixOf(t, row);
        QString obstina = cell(row, cObstina).toUpper();
        if (obstina.isEmpty())
            obstina = municipalityByNames(cell(row, cProvince), cell(row, cMunicipality));
        const QString region = m_regionLetters.value(obstina.left(3));
        const QString cObs = obstina.mid(3);
        QString why;
        // Tested by itself because 00000 is five digits and would pass the next check. A cell with
        // a bare 0 arrives here too, after the padding.
        if (code == QLatin1String("00000"))
            why = QStringLiteral("служебен запис (%1)").arg(name);
        else if (code.size() != 5 || !allDigits(code))
            why = QStringLiteral("неправилен код на населено място: %1").arg(code);
        else if (name.isEmpty() || prefix.isEmpty())
            why = QStringLiteral("липсва име или вид на населено място %1").arg(code);
        else if (region.isEmpty() || obstina.size() != 5 || !allDigits(cObs))
            why = QStringLiteral("непозната община %1 на населено място %2").arg(obstina, code);
        else if (name.size() > kNameWidth || prefix.size() > kPrefixWidth || prefix.size() + name.size() > kAllNameWidth)
            why = QStringLiteral("твърде дълго име на населено място %1").arg(code);
        else if (seen.contains(code))
            why = QStringLiteral("населеното място %1 се среща повторно").arg(code);
        if (!why.isEmpty()) {
            ++counts.skipped;
            report.notes << rowNote(t, i, why);
            continue;
        }
        seen.insert(code);
        storeEknm({code, region, cObs, name, prefix, prefix + name}, counts);
    }
}

QString EkatteImporter::municipalityByNames(const QString &region, const QString &municipality) const
{
    // Some exports leave a settlement's municipality code empty but name it.
    if (region.isEmpty() || municipality.isEmpty())
        return {};
    // Two searches by value turn the region's name into its code and the code into letters. The
    // names must match exactly, letter case included.
    const QString regionCode = m_regionNames.key(region);
    const QString letters = m_regionLetters.key(regionCode);
    if (regionCode.isEmpty() || letters.isEmpty())
        return {};
    for (auto it = m_eknm.constBegin(); it != m_eknm.constEnd(); ++it) {
        // A key made of the region code and cObs marks a municipality: 0305 with cObs 05 passes,
        // while a settlement there has a five-digit key and fails. The hash also holds
        // municipalities stored earlier in this run, which is why they are imported before the
        // settlements.
        if (it.key() == regionCode + it->cObs && it->cObl == regionCode && it->name == municipality)
            return letters + it->cObs;
    }
    return {};
}

// Decides between insert, update and nothing by the hash alone, without asking the database again.
// An unchanged row runs no statement, which is what makes a repeated import of the same files
// write nothing.
void EkatteImporter::storeEknm(const SettlementRecord &row, EkatteCounts &counts)
{
    const auto existing = m_eknm.constFind(row.code);
    if (existing != m_eknm.constEnd() && sameSettlement(*existing, row)) {
        ++counts.unchanged;
        return;
    }
    // Settled before the hash is changed, because the insert at the end may invalidate the
    // iterator.
    const bool added = existing == m_eknm.constEnd();
    fb::Query &q = added ? *m_insertEknm : *m_updateEknm;
    importedSettlements().bind(q, row, added ? fb::Insert : fb::Update, row.code);
    q.exec();
    ++(added ? counts.added : counts.changed);
    // A municipality stored here can at once be found by name for the settlements that follow.
    m_eknm.insert(row.code, row);
}
