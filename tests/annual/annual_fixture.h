#pragma once

#include "program/language.h"
#include "support/datam_fixture.h"

// Two issued documents of different kinds; the tests give them sums due and payments.
class AnnualTest : public DataModuleTest
{
protected:
    AnnualTest() : DataModuleTest(QStringLiteral("annual")) {}

    void SetUp() override
    {
        language::useBulgarianLocale(); // sums shown with the decimal comma, as the program shows them
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        execAll({"Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm) values(1,0,'7','10.01.2026',2026,1)",
                 "Insert into Docs(Id,KindDoc,DocNum,DocDate,ny,nm) values(2,1,'8','11.01.2026',2026,1)"});
    }

    void addDuty(int docId, int year, double sum)
    {
        exec(QStringLiteral("Insert into Duties(DocId,Ny,my,SumaToPay) values(%1,%2,12,%3)").arg(docId).arg(year).arg(sum, 0, 'f', 2));
    }
    void addPayment(int docId, int year, double sum, const QString &date = QStringLiteral("01.02.2026"))
    {
        exec(QStringLiteral("Insert into Paiments(DocId,Ny,My,PaidSuma,PaidDate) values(%1,%2,0,%3,'%4')")
                 .arg(docId)
                 .arg(year)
                 .arg(sum, 0, 'f', 2)
                 .arg(date));
    }
    int dutyId(int docId, int year)
    {
        return count(QStringLiteral("select Id from Duties where DocId=%1 and Ny=%2").arg(docId).arg(year));
    }
    int paymentCount(int docId) { return count(QStringLiteral("select count(*) from Paiments where DocId=%1").arg(docId)); }

    // Makes writes of the test fail: a row of `table` with `column` = 666 raises an exception.
    void failWritesWhere(const QString &table, const QString &column)
    {
        datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_%1 'test failure'").arg(table));
        datam->db.executeImmediate(QStringLiteral("CREATE TRIGGER TEST_FAIL_%1 FOR %1 ACTIVE BEFORE INSERT OR UPDATE "
                                                  "POSITION 9 AS BEGIN IF (NEW.%2 = 666) THEN EXCEPTION E_TEST_%1; END")
                                       .arg(table, column));
    }
};
