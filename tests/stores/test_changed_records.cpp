// No save overwrites another station's change in silence: every record a clerk edits in
// a form is read with its row's version, and a save after another station changed the
// row is refused (fb::RecordChangedMeanwhile), the other's change kept; read again, the
// record saves. Each record is a case of one table; the last test runs two clerks on the
// private server.

#include "administration/admin_store.h"
#include "annual/annual_store.h"
#include "annual/closing_store.h"
#include "auth/user_store.h"
#include "db/fberror.h"
#include "documents/doc_card_store.h"
#include "documents/doc_out_store.h"
#include "documents/sanction_store.h"
#include "letters/letter_store.h"
#include "nomenclatures/address_store.h"
#include "nomenclatures/kinds_store.h"
#include "objects/object_store.h"
#include "objects/owner_store.h"
#include "operators/operator_store.h"
#include "requests/attachment_store.h"
#include "requests/request_store.h"
#include "schema/schema_installer.h"
#include "support/datam_fixture.h"

#include <functional>
#include <memory>

namespace {

// One clerk reads a record and edits it; the function given back saves the edit.
using ReadThenSave = std::function<std::function<void()>(fb::Database &db)>;

// The clerk's read, edit and save of a record through its store.
template<typename Store, typename Record>
ReadThenSave editOf(std::function<bool(Store &, Record &)> read, std::function<void(Record &)> edit,
                    std::function<void(Store &, const Record &)> save)
{
    // Copies of the three functions go into the returned closure, because the case table keeps
    // using it long after editOf has returned.
    return [=](fb::Database &db) {
        // The store must outlive this read, since the save runs later. A shared_ptr keeps the
        // closure copyable, as std::function requires, and still gives a non-const Store inside a
        // closure whose captures are const.
        auto store = std::make_shared<Store>(db);
        Record record;
        // An EXPECT, not an ASSERT: ASSERT returns from the function without a value, which does
        // not compile in a lambda that returns one. After a failed read the edit and the save
        // therefore still run.
        EXPECT_TRUE(read(*store, record)) << "the record to edit is there";
        edit(record);
        // The record is captured by value with the version it was read with. Nothing refreshes it
        // before the save, so it stays as old as a form left open on a clerk's screen.
        return std::function<void()>([=] { save(*store, record); });
    };
}

// The table fills this struct by position, so a new field or another order of fields means
// changing each entry of changedRecordCases().
struct ChangedRecordCase
{
    const char *what;
    // Run in list order, each statement committed on its own, so a row comes before the rows that
    // point to it. The list is empty where the fresh schema database already has the row, as for
    // the user, Cfg, Props and KindDoc.
    QStringList rows;          // what the case needs stored
    ReadThenSave readThenSave; // one clerk reads the record and edits it
    // Plain SQL that goes past the store, so the refusal depends on the row's version changing
    // without the store's help. It often touches another column than the clerk's edit: the refusal
    // is for the row, not for the field.
    QString otherStation;      // meanwhile another station changes the row
    // A query of one value, read as text. Sums are cast to integer so that 15 is compared as "15",
    // whatever decimals the column has.
    QString stored;            // what the row holds afterwards
    // Must differ both from the value first stored and from the clerk's own edit, or the
    // comparison could not tell whose value was kept. It has no blanks at its ends, because the
    // stored text is trimmed first.
    QString othersValue;       // the other station's change, still there
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as the
// struct. It puts the record's description into the report, where the test name has only a number.
void PrintTo(const ChangedRecordCase &c, std::ostream *os)
{
    *os << c.what;
}

// Decodes the statements as UTF-8 because they hold Cyrillic values. The result is a QStringList,
// so a case can add its own rows to a shared list with +.
QStringList rows(std::initializer_list<const char *> statements)
{
    QStringList out;
    for (const char *s : statements)
        out << QString::fromUtf8(s);
    return out;
}

// The kind comes first because the object's Vid 1 refers to it. The cases for the object, its
// notes and its kind all start from these two rows.
const QStringList kObject = rows({"Insert into ObjVid(Id,Name) values(1,'Магазин')",
                                  "Insert into Mobj(Id,Vid,Name,Addr_Num) values(3,1,'ЗВЕЗДА','103')"});
// Document 5 is also the parent of the duty, payment and sanction rows, which name it in DocId or
// Doc_id.
const QStringList kDocument = rows({"Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm,DocStatus) "
                                    "values(5,0,'7','10.01.2026',2026,1,0)"});
// Application 9 is shared by the cases that add a presented document, a fee or a letter with Runiq
// 9.
const QStringList kRequest = rows({"Insert into Request(Runiq,R_in,R_date,ReqKind) values(9,'I9','10.01.2026',0)"});
// Manager 31 belongs to operator 30 through Omanagers_Id, so the operator's row is stored first.
const QStringList kOperator = rows({"Insert into Omanagers(Id,OName,OBulstat,KindCust) values(30,'Зора ООД','121212121',1)",
                                    "Insert into Manager(Id,OName,Omanagers_Id) values(31,'Петър Илиев',30)"});
// Representative 41 belongs to owner 40 through Owners_Id. MobjId is 0 in both rows, as these
// cases store no object.
const QStringList kOwner = rows({"Insert into OOwners(Id,MobjId,Okind,OName) values(40,0,1,'Изток ЕООД')",
                                 "Insert into Oreg(Id,MobjId,Owners_Id,OName) values(41,0,40,'Иван Петров')"});

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Each entry names its store and record types to editOf, because the generic lambdas have no types
// to deduce them from. A record newly made editable needs an entry here: its rows, the read, edit
// and save, another station's update, and the query and value that show the update was kept.
QList<ChangedRecordCase> changedRecordCases()
{
    // Traced for the first entry: the clerk reads object 3 with number 103 and sets the hours to
    // 9-12; the other station makes the number 103A; the clerk's save, still holding 103, must
    // throw; Addr_Num must read 103A.
    return {
        {"an object", kObject,
         editOf<ObjectStore, MobjRecord>([](auto &s, auto &r) { return s.load(3, r); },
                                         [](auto &r) { r.workTimeAm = utf8("9-12"); },
                                         [](auto &s, const auto &r) { s.update(r); }),
         utf8("Update Mobj set Addr_Num='103A' where Id=3"), utf8("Select Addr_Num from Mobj where Id=3"),
         utf8("103A")},
        {"an object's notes", kObject,
         editOf<ObjectStore, MobjNotes>([](auto &s, auto &r) { return s.notes(3, r); },
                                        [](auto &r) { r.notes = utf8("мои"); },
                                        [](auto &s, const auto &r) { s.saveNotes(r); }),
         utf8("Update Mobj set Notes='чужди' where Id=3"), utf8("Select Notes from Mobj where Id=3"), utf8("чужди")},
        {"an owner", kOwner,
         editOf<OwnerStore, OwnerRecord>([](auto &s, auto &r) { return s.load(40, r); },
                                         [](auto &r) { r.phone = utf8("111"); },
                                         [](auto &s, const auto &r) { s.update(r); }),
         utf8("Update OOwners set OName='Запад ЕООД' where Id=40"), utf8("Select OName from OOwners where Id=40"),
         utf8("Запад ЕООД")},
        {"an owner's representative", kOwner,
         editOf<OwnerStore, OregRecord>([](auto &s, auto &r) { return s.loadOreg(41, r); },
                                        [](auto &r) { r.phone = utf8("111"); },
                                        [](auto &s, const auto &r) { s.updateOreg(r); }),
         utf8("Update Oreg set OName='Иван Иванов' where Id=41"), utf8("Select OName from Oreg where Id=41"),
         utf8("Иван Иванов")},
        {"an operator", kOperator,
         editOf<OperatorStore, OperatorRecord>([](auto &s, auto &r) { return s.load(30, r); },
                                               [](auto &r) { r.phone = utf8("111"); },
                                               [](auto &s, const auto &r) { s.update(r); }),
         utf8("Update Omanagers set OName='Зора 2 ООД' where Id=30"), utf8("Select OName from Omanagers where Id=30"),
         utf8("Зора 2 ООД")},
        {"an operator's manager", kOperator,
         editOf<OperatorStore, ManagerRecord>([](auto &s, auto &r) { return s.loadManager(31, r); },
                                              [](auto &r) { r.phone = utf8("111"); },
                                              [](auto &s, const auto &r) { s.updateManager(r); }),
         utf8("Update Manager set OName='Петър Петров' where Id=31"), utf8("Select OName from Manager where Id=31"),
         utf8("Петър Петров")},
        {"an application's number", kRequest,
         editOf<RequestStore, RequestRecord>(
             [](auto &s, auto &r) {
                 // This load gives an optional instead of filling a record, so the lambda turns it
                 // into the bool and filled record that editOf expects. An empty result leaves the
                 // record as it was and fails the check there.
                 const auto found = s.load(9);
                 if (found)
                     r = *found;
                 return found.has_value();
             },
             [](auto &r) { r.number = utf8("I9/1"); }, [](auto &s, const auto &r) { s.setNumber(r); }),
         utf8("Update Request set R_in='I9/2' where Runiq=9"), utf8("Select R_in from Request where Runiq=9"),
         utf8("I9/2")},
        {"a document presented with an application",
         kRequest + rows({"Insert into AttachedDocs(Id,Runiq,Name,DocExist) values(60,9,'Скица',0)"}),
         editOf<AttachmentStore, PresentedDoc>([](auto &s, auto &r) { return s.loadPresented(60, r); },
                                               [](auto &r) { r.number = utf8("мой"); },
                                               [](auto &s, const auto &r) { s.markPresent(r); }),
         utf8("Update AttachedDocs set DocNum='чужд' where Id=60"), utf8("Select DocNum from AttachedDocs where Id=60"),
         utf8("чужд")},
        {"a fee paid for an application",
         kRequest + rows({"Insert into AttachedTaxes(Id,Runiq,Name,SumaPaid) values(61,9,'Такса',10)"}),
         editOf<AttachmentStore, FeeRow>([](auto &s, auto &r) { return s.loadTax(61, r); },
                                         [](auto &r) { r.sumPaidCents = 1200; },
                                         [](auto &s, const auto &r) { s.updateTax(r); }),
         utf8("Update AttachedTaxes set SumaPaid=15 where Id=61"),
         utf8("Select cast(SumaPaid as integer) from AttachedTaxes where Id=61"), utf8("15")},
        {"an issued document", kDocument,
         editOf<DocOutStore, DocOutRecord>(
             [](auto &s, auto &r) {
                 const auto found = s.load(5);
                 if (found)
                     r = *found;
                 return found.has_value();
             },
             [](auto &r) { r.note = utf8("моя"); }, [](auto &s, const auto &r) { s.save(r); }),
         utf8("Update Docs set DocNote='чужда' where Id=5"), utf8("Select DocNote from Docs where Id=5"),
         utf8("чужда")},
        {"a document's notes", kDocument,
         editOf<DocCardStore, DocNotes>(
             [](auto &s, auto &r) {
                 const auto found = s.notes(5);
                 if (found)
                     r = *found;
                 return found.has_value();
             },
             [](auto &r) { r.notes = utf8("мои"); }, [](auto &s, const auto &r) { s.setNotes(r); }),
         utf8("Update Docs set Notes='чужди' where Id=5"), utf8("Select Notes from Docs where Id=5"), utf8("чужди")},
        {"a year's sum due", kDocument + rows({"Insert into Duties(Id,DocId,Ny,My,SumaToPay) values(70,5,2026,12,50)"}),
         editOf<AnnualStore, DutyRecord>([](auto &s, auto &r) { return s.loadDuty(70, r); },
                                         [](auto &r) { r.notes = utf8("мои"); },
                                         [](auto &s, const auto &r) { s.saveDuty(r); }),
         utf8("Update Duties set SumaToPay=60 where Id=70"),
         utf8("Select cast(SumaToPay as integer) from Duties where Id=70"), utf8("60")},
        {"a payment",
         kDocument + rows({"Insert into Paiments(Id,DocId,Ny,My,PaidSuma,PaidDate) values(71,5,2026,0,20,'01.02.2026')"}),
         editOf<AnnualStore, PaymentRecord>([](auto &s, auto &r) { return s.loadPayment(71, r); },
                                            [](auto &r) { r.paidDoc = utf8("ПН-1"); },
                                            [](auto &s, const auto &r) { s.savePayment(r); }),
         utf8("Update Paiments set PaidSuma=25 where Id=71"),
         utf8("Select cast(PaidSuma as integer) from Paiments where Id=71"), utf8("25")},
        {"a sanction", kDocument + rows({"Insert into Sanction(Id,Doc_id,MobjId,Doc_num) values(72,5,0,'А-1')"}),
         editOf<SanctionStore, SanctionRecord>([](auto &s, auto &r) { return s.load(72, r); },
                                               [](auto &r) { r.comment = utf8("мое"); },
                                               [](auto &s, const auto &r) { s.save(r); }),
         utf8("Update Sanction set Doc_num='А-2' where Id=72"), utf8("Select Doc_num from Sanction where Id=72"),
         utf8("А-2")},
        {"a letter's outgoing registration",
         kRequest + rows({"Insert into SentMails(Id,Runiq,ActNum,NumDays) values(73,9,'П-1',14)"}),
         editOf<LetterStore, LetterRegistration>(
             [](auto &s, auto &r) {
                 // Only the registration part of the prepared letter is kept, since that is all
                 // registerOutgoing takes. The version to compare must therefore travel in that
                 // part, and the other station's change of NumDays in the same row must still be
                 // noticed.
                 const auto found = s.loadPrepared(73);
                 if (found)
                     r = found->registration;
                 return found.has_value();
             },
             [](auto &r) { r.outNum = utf8("Изх-1"); }, [](auto &s, const auto &r) { s.registerOutgoing(r); }),
         utf8("Update SentMails set NumDays=20 where Id=73"), utf8("Select NumDays from SentMails where Id=73"),
         utf8("20")},
        {"a settlement",
         rows({"Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
               "values('20001','03','VAR06','Каменар','с.','с.Каменар')"}),
         editOf<AddressStore, SettlementRecord>(
             [](auto &s, auto &r) {
                 // The lookup is by code and gives a list. Exactly one match is required, so that
                 // the record edited is surely the row the other station's update changes.
                 const auto found = s.settlementsWithCode(utf8("20001"));
                 if (!found.isEmpty())
                     r = found.first();
                 return found.size() == 1;
             },
             [](auto &r) { r.prefix = utf8("гр."); }, [](auto &s, const auto &r) { s.updateSettlement(r); }),
         utf8("Update Eknm set NasmeName='Камен' where NasmeCode='20001'"),
         utf8("Select NasmeName from Eknm where NasmeCode='20001'"), utf8("Камен")},
        {"a street", rows({"Insert into Streets(Id,Prefix,StreetName,StreetAllName) values(1,'ул.','Шипка','ул. Шипка')"}),
         editOf<AddressStore, StreetRecord>([](auto &s, auto &r) { return s.street(1, r); },
                                            [](auto &r) { r.prefix = utf8("бул."); },
                                            [](auto &s, const auto &r) { s.updateStreet(r); }),
         utf8("Update Streets set StreetName='Вита' where Id=1"), utf8("Select StreetName from Streets where Id=1"),
         utf8("Вита")},
        {"a kind of trader", rows({"Insert into T_rvid(Id,F_ini,Name) values(90,'ООД','дружество')"}),
         editOf<KindsStore, EntityKindRecord>([](auto &s, auto &r) { return s.entityKind(90, r); },
                                              [](auto &r) { r.fIni = utf8("ЕООД"); },
                                              [](auto &s, const auto &r) { s.updateEntityKind(r); }),
         utf8("Update T_rvid set Name='друго' where Id=90"), utf8("Select Name from T_rvid where Id=90"),
         utf8("друго")},
        {"a kind of object", kObject,
         editOf<KindsStore, ObjectKindRecord>(
             [](auto &s, auto &r) {
                 // The record is picked out of the whole list of kinds. The id test after the loop
                 // tells whether kind 1 was in it, which holds as long as a new record does not
                 // start with id 1.
                 for (const ObjectKindRecord &k : s.objectKinds()) {
                     if (k.id == 1)
                         r = k;
                 }
                 return r.id == 1;
             },
             [](auto &r) { r.name = utf8("Бар"); }, [](auto &s, const auto &r) { s.updateObjectKind(r); }),
         utf8("Update ObjVid set Name='Кафе' where Id=1"), utf8("Select Name from ObjVid where Id=1"), utf8("Кафе")},
        {"a document to attach to applications",
         rows({"Insert into KindAttachDocs(Id,ObjVid_id,Name,ReqKind) values(91,0,'Скица',0)"}),
         editOf<KindsStore, AttachKindRecord>([](auto &s, auto &r) { return s.attachKind(91, r); },
                                              [](auto &r) { r.name = utf8("Скица 2"); },
                                              [](auto &s, const auto &r) { s.updateAttachKind(r); }),
         utf8("Update KindAttachDocs set Name='План' where Id=91"),
         utf8("Select Name from KindAttachDocs where Id=91"), utf8("План")},
        {"a user", {},
         editOf<UserStore, UserRecord>(
             [](auto &s, auto &r) {
                 // The user is returned by value with no sign of success, so the code is compared
                 // with the one asked for. The case stores no rows: user 1 must come with the
                 // fresh database.
                 r = s.user(1);
                 return r.code == 1;
             },
             [](auto &r) { r.name = utf8("Главен"); }, [](auto &s, const auto &r) { s.save(r, QString()); }),
         utf8("Update Passw set AccessLevel=2 where Code=1"), utf8("Select AccessLevel from Passw where Code=1"),
         utf8("2")},
        {"the municipality's data", {},
         editOf<AdministrationStore, CfgRecord>(
             [](auto &s, auto &r) {
                 // No key is given, here or in the other station's update, as the table is used as
                 // a single row. A version other than 0 is taken as proof that the row was read.
                 r = s.readCfg();
                 return r.version != 0;
             },
             [](auto &r) { r.tel = utf8("052"); }, [](auto &s, const auto &r) { s.saveCfg(r); }),
         utf8("Update Cfg set Owner='Варна'"), utf8("Select Owner from Cfg"), utf8("Варна")},
        {"the base parameters", {},
         editOf<AdministrationStore, PropsRecord>(
             [](auto &s, auto &r) {
                 r = s.readProps();
                 return r.version != 0;
             },
             [](auto &r) { r.hasWeb = 1; }, [](auto &s, const auto &r) { s.saveProps(r); }),
         utf8("Update Props set HasScannedDocs=1"), utf8("Select HasScannedDocs from Props"), utf8("1")},
        {"the numbering of a kind of document", {},
         [](fb::Database &db) {
             // Written out by hand because saveNumbering takes two records, the edited one and the
             // one first read, while editOf passes a single record to the save.
             auto store = std::make_shared<ClosingStore>(db);
             KindNumberingRecord read;
             EXPECT_TRUE(store->loadKind(1, read));
             // The edit is made on a copy, so that the record as read stays unchanged for the save
             // to compare with. Here the two differ only in the prefix.
             KindNumberingRecord edited = read;
             edited.prefix = utf8("Р-");
             return std::function<void()>([=] { store->saveNumbering(edited, read); });
         },
         utf8("Update KindDoc set Prefix='Б-' where Id=1"), utf8("Select Prefix from KindDoc where Id=1"), utf8("Б-")},
        {"a kind's default annual fee", rows({"Insert into DefYtax(Id,KindDocId,Ny,HasYtax,TaxValue) values(92,0,2026,1,30)"}),
         editOf<ClosingStore, FeeSettingRecord>([](auto &s, auto &r) { return s.loadFeeSetting(92, r); },
                                                [](auto &r) { r.taxValueCents = 4000; },
                                                [](auto &s, const auto &r) { s.saveFeeSetting(r); }),
         utf8("Update DefYtax set TaxValue=35 where Id=92"),
         utf8("Select cast(TaxValue as integer) from DefYtax where Id=92"), utf8("35")},
    };
}

// SetUp gives each case a fresh database and an open data module before the body runs. That is why
// cases can reuse the same ids, such as document 5 and application 9, without meeting each other's
// rows.
class ChangedRecords : public DataModuleTest, public ::testing::WithParamInterface<ChangedRecordCase>
{
protected:
    ChangedRecords() : DataModuleTest(QStringLiteral("changed")) {}
};

// One connection plays both stations in turn. No transaction of the other station is still open
// when the clerk saves, so the refusal has to come from the changed row, not from a lock.
TEST_P(ChangedRecords, ASaveOverAnotherStationsChangeIsRefusedAndTheChangeStays)
{
    const ChangedRecordCase &c = GetParam();
    for (const QString &sql : c.rows)
        exec(sql);
    // The read and the edit happen in this call; only the save is put off. It must stay before the
    // other station's statement, or the clerk would read the new row and the save would rightly
    // succeed.
    const std::function<void()> save = c.readThenSave(datam->db);
    exec(c.otherStation);
    // Only this exception type, or one derived from it, passes. Another database error fails the
    // test instead of counting as a refusal.
    EXPECT_THROW(save(), fb::RecordChangedMeanwhile);
    // The exception alone does not prove that nothing was written. In the fee case the clerk's sum
    // is 1200 cents and the other station's is 15, so a row overwritten before the throw would
    // show 12 here.
    EXPECT_EQ(text(c.stored).trimmed(), c.othersValue) << "the other station's change stays";

    // Calling the case again makes a new store and reads the row as it now stands, with its new
    // version, then applies the same edit.
    const std::function<void()> saveAgain = c.readThenSave(datam->db);
    // Without this step a store that refused every save would pass the test.
    EXPECT_NO_THROW(saveAgain()) << "read again, the record saves";
}

// Test names may not hold the blanks and apostrophes of the descriptions, so the position is used:
// case0 is the object, case1 its notes. An entry put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(EveryEditedRecord, ChangedRecords, ::testing::ValuesIn(changedRecordCases()),
                         [](const auto &caseInfo) { return "case" + std::to_string(caseInfo.index); });

// Two clerks on one server, as two stations are: both read the same object; the first
// saves its number as "103A", and the second's save of the object as it read it ("103",
// its hours changed) is refused, so the first one's number stays.
TEST(TwoClerks, TheSecondSaveOfAnObjectBothReadIsRefusedOnTheServer)
{
    const testdb::Server server = testdb::testServer();
    // Without a server the test is skipped, not failed, so the suite can also be run by itself.
    if (!server.available)
        GTEST_SKIP() << "no test server (run through ctest)";
    fb::ConnectionParams params;
    // Firebird's remote form, server:path, with the path as the server sees it: address h and
    // folder /d give h:/d/two-clerks.fdb.
    params.database = server.address + QLatin1Char(':') + server.dataDir + QStringLiteral("/two-clerks.fdb");
    params.password = server.password;
    schema::AdminAccount admin;
    admin.password = testdb::kAdminPassword;
    // Creates the database, so it comes before either clerk's connection is opened.
    schema::installDatabase(params, admin);
    // Two separate connections to one file, so each clerk works in transactions of their own.
    fb::Database first;
    fb::Database second;
    first.open(params);
    second.open(params);
    // Both rows are committed when the scope ends, which makes them visible to the second
    // connection too.
    fb::inWriteScope(first, [](fb::Transaction &tr) {
        fb::Query(tr, QStringLiteral("Insert into ObjVid(Id,Name) values(1,'Магазин')")).exec();
        fb::Query(tr, QStringLiteral("Insert into Mobj(Id,Vid,Name,Addr_Num) values(3,1,'ЗВЕЗДА','103')")).exec();
    });

    ObjectStore firstClerk(first);
    ObjectStore secondClerk(second);
    MobjRecord firstRead;
    MobjRecord secondRead;
    // Both reads come before either save, so the two records hold the same version. ASSERT stops
    // here, since the later steps mean nothing without them.
    ASSERT_TRUE(firstClerk.load(3, firstRead));
    ASSERT_TRUE(secondClerk.load(3, secondRead));
    firstRead.addrNum = QStringLiteral("103A");
    firstClerk.update(firstRead);
    // Only the hours are edited, but the record still carries the number 103. Were this save
    // accepted, it could put 103 back over 103A.
    secondRead.workTimeAm = QStringLiteral("9-12");
    EXPECT_THROW(secondClerk.update(secondRead), fb::RecordChangedMeanwhile);

    // Read through the refused clerk's own connection: it must see the other's committed number,
    // and the empty hours show that no part of the refused save was kept.
    MobjRecord stored;
    ASSERT_TRUE(secondClerk.load(3, stored));
    EXPECT_EQ(stored.addrNum, QStringLiteral("103A")) << "the first clerk's number stays";
    EXPECT_TRUE(stored.workTimeAm.isEmpty());
    // The same edit on the newly read record, which now has the current version and the number
    // 103A, so the save loses nothing.
    stored.workTimeAm = QStringLiteral("9-12");
    EXPECT_NO_THROW(secondClerk.update(stored)) << "read again, the second clerk's change saves";
    // Read through the first connection, to show that the second clerk's save was committed and
    // not just visible to its own connection.
    MobjRecord both;
    ASSERT_TRUE(firstClerk.load(3, both));
    EXPECT_EQ(both.addrNum + QLatin1Char('|') + both.workTimeAm, QStringLiteral("103A|9-12"));
    // Firebird does not drop a database while others are attached to it, so both clerks disconnect
    // first and a new connection removes the file.
    first.close();
    second.close();
    fb::Database owner;
    owner.open(params);
    owner.drop();
}

} // namespace
