#pragma once

#include "support/datam_fixture.h"
#include "support/typing.h"

#include <QDate>
#include <QLocale>
#include <QStandardPaths>

// A data module on a fresh database with a municipality, an operator with two
// managers, the documents required for kind 0 and requests to work on; messages
// and dialogs are answered from a script.
class IncomingRegisterTest : public DataModuleTest
{
protected:
    IncomingRegisterTest() : DataModuleTest(QStringLiteral("incoming")) {}

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria)); // as the program sets it
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        execAll({"Insert into ObjVid(ID,Name) values(1,'Магазин')",
                 "Insert into Omanagers(ID,OName,ODnom,ONasme,OAddr,KindCust) "
                 "values(1,'Бриз ООД','1234567892','10135','ул. Родопи 5',1)",
                 "Insert into Omanagers(ID,OName,ODnom,ONasme,OAddr,KindCust) "
                 "values(2,'Петър Стоянов','7503150026','20001','ул. Морска 1',0)",
                 "Insert into Manager(ID,Omanagers_Id,OName,EGN,NasmeCode,Addr) "
                 "values(1,1,'Иван Петров Иванов','7501010010','10135','ул. Дунав 3')",
                 "Insert into Manager(ID,Omanagers_Id,OName,EGN,NasmeCode,Addr) "
                 "values(2,1,'Мария Георгиева','6502020020','10135','ул. Шипка 8')",
                 "Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(1,0,'Копие от удостоверение за "
                 "актуално състояние',0)",
                 "Insert into KindAttachDocs(ID,ObjVid_Id,Name,ReqKind) values(2,0,'Документ за платена такса',0)"});
    }

    // A request of that kind, number and date, status and applicant (0: none).
    int addRequest(int runiq, const QString &number, const QDate &date, int kind = 0, int status = 0,
                   int manager = 0, int oman = 1)
    {
        fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
            fb::Query q(tr, "Insert into Request(Runiq,R_in,R_date,ReqKind,ReqStatus,Manager,Omanagers) "
                            "values(:r,:n,:d,:k,:s,:m,:o)");
            q.bind(QStringLiteral("r"), runiq);
            q.bind(QStringLiteral("n"), number);
            q.bind(QStringLiteral("d"), QDateTime(date, QTime(0, 0)));
            q.bind(QStringLiteral("k"), kind);
            q.bind(QStringLiteral("s"), status);
            q.bind(QStringLiteral("m"), manager > 0 ? QVariant(manager) : QVariant());
            q.bind(QStringLiteral("o"), oman > 0 ? QVariant(oman) : QVariant());
            q.exec();
        });
        return runiq;
    }

    // The request card's load of its documents to attach, in a write scope of its own.
    void loadAttachedDocs(int runiq, int kind = 0)
    {
        fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
            fb::Query q(tr, "Execute procedure LOADATTACHEDDOCS(:NRUNIQ, :NREQKIND)");
            q.bind(QStringLiteral("NRUNIQ"), runiq);
            q.bind(QStringLiteral("NREQKIND"), kind);
            q.exec();
        });
    }

    int attachedCount(int runiq)
    {
        return count(QStringLiteral("Select count(*) from AttachedDocs where Runiq=%1").arg(runiq));
    }

    // Makes a statement of the test fail: inserts into `table` with `column` = 666 raise an exception.
    void failInsertsWhere(const QString &table, const QString &column)
    {
        datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_%1 'test failure'").arg(table));
        datam->db.executeImmediate(
            QStringLiteral("CREATE TRIGGER TEST_FAIL_%1 FOR %1 ACTIVE BEFORE INSERT POSITION 9 AS "
                           "BEGIN IF (NEW.%2 = 666) THEN EXCEPTION E_TEST_%1; END")
                .arg(table, column));
    }
};
