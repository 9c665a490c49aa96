/*
 * Prepares the database state that incoming-register tests start from and gives them helpers for
 * adding rows, provoking database failures and filling in a dialog. SetUp writes settings and
 * lookup rows first, then an operator, its manager and an object through the stores, keeping the
 * returned ids in members. addDoc puts those ids into its rows, so it depends on a completed
 * SetUp. The direct SQL and the stores work on the same datam connection.
 */
#pragma once

#include "incoming/frm_new_req.h"
#include "incoming/frm_req_kind_0.h"
#include "incoming/incoming.h"
#include "objects/object_store.h"
#include "operators/operator_store.h"
#include "requests/frm_srch_doc.h"
#include "requests/request_store.h"
#include "requests/requests.h"
#include "support/datam_fixture.h"

#include "widgets/lookup_combo.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

// A data module on a fresh database with the incoming register enabled and the
// internal numbering on, an operator with a manager, an object with an owner and
// issued documents; messages are answered from a script.
class IncomingTest : public DataModuleTest
{
protected:
    IncomingTest()
        : DataModuleTest(QStringLiteral("incoming"))
    {
    }

    // A fatal failure in the base SetUp only returns from that function, so it is checked for
    // before anything here uses datam.
    void SetUp() override
    {
        // Comes before the base set-up so that standard paths requested from then on point to Qt's
        // test locations instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        // The street and the object kind get the fixed ID 1, which the object record below refers
        // to as streetCode and vid.
        execAll({"Update Props set HasReqNeeded=1, HasInternalN_in=1, HasRemoteLocationUsed=0",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Родопи','ул. Родопи')",
                 "Insert into ObjVid(ID,Name) values(1,'Магазин')"});
        // Has to follow the Props update, otherwise the flags set there would be missed by this
        // read.
        datam->ReadProps();
        datam->ReadCfgDefaults();

        OperatorRecord o;
        o.name = QStringLiteral("ЗОРА");
        o.rvid = 2;
        o.dnom = kValidTaxNumber;
        o.bulstat = kValidBulstat;
        o.region = QStringLiteral("03");
        o.nasme = QStringLiteral("10135");
        o.addr = QStringLiteral("ул. Шипка");
        o.num = QStringLiteral("7");
        o.phone = QStringLiteral("052600600");
        operatorId = OperatorStore(datam->db).insertFirm(o);
        // Needs the id returned by insertFirm, which ties the manager to the operator.
        ManagerRecord m;
        m.operatorId = operatorId;
        m.name = QStringLiteral("Иван Петров");
        m.egn = kValidEgn;
        m.region = QStringLiteral("03");
        m.nasme = QStringLiteral("10135");
        m.addr = QStringLiteral("ул. Чайка 3");
        managerId = OperatorStore(datam->db).insertManager(m);

        MobjRecord obj;
        obj.vid = 1;
        obj.name = QStringLiteral("МАГАЗИН ЗОРА");
        obj.regionCode = QStringLiteral("03");
        obj.nasmeCode = QStringLiteral("10135");
        obj.streetCode = 1;
        obj.addrNum = QStringLiteral("5");
        obj.workTimeAm = QStringLiteral("08-12");
        obj.workTimePm = QStringLiteral("13-19");
        obj.areaCommon = 120.5;
        obj.hasToilet = 1;
        objectId = ObjectStore(datam->db).insert(obj);
        exec(QStringLiteral("Insert into OOwners(Id,OKind,OName,Egn,ONasme,OAddr,MobjId) "
                            "values(1,0,'Мария Колева','%1','10135','ул. Роза 1',%2)")
                 .arg(kOtherValidEgn)
                 .arg(objectId));
        // Links owner 1, inserted just above, to the new object.
        exec(QStringLiteral("Insert into ObjOwners(Id,MobjId,OOwnersId) values(1,%1,1)").arg(objectId));
    }

    // An issued document of kind 0 of the operator and the object.
    void addDoc(int id, const QString &number, const QString &date, int kind = 0)
    {
        // %1 occurs twice, so id fills both Id and DocN; apostrophes in the number are doubled to
        // keep the SQL literal intact. NY stays 2024 whatever date is passed.
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,Omanagers,Manager,Mobj_id,NY) "
                            "values(%1,%2,'%3',%1,'%4',0,%5,%6,%7,2024)")
                 .arg(id)
                 .arg(kind)
                 .arg(QString(number).replace(QLatin1Char('\''), QStringLiteral("''")), date)
                 .arg(operatorId)
                 .arg(managerId)
                 .arg(objectId));
    }

    // A request written directly, as another station would have it.
    int addRequest(int runiq, const QString &number, const QDate &date, int kind)
    {
        exec(QStringLiteral("Insert into Request(Runiq,R_in,R_date,ReqKind) values(%1,'%2','%3',%4)")
                 .arg(runiq)
                 .arg(number, date.toString(QStringLiteral("yyyy-MM-dd")))
                 .arg(kind));
        return runiq;
    }

    // Makes a statement of the test fail: `when` on `table` raises an exception.
    void failOn(const QString &table, const QString &when)
    {
        // The exception is created first because the trigger body refers to it. Both names derive
        // from the table, so a second call for the same table in one database would clash.
        datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_%1 'test failure'").arg(table));
        datam->db.executeImmediate(
            QStringLiteral("CREATE TRIGGER TEST_FAIL_%1 FOR %1 ACTIVE %2 POSITION 9 AS BEGIN EXCEPTION E_TEST_%1; END")
                .arg(table, when));
    }

    // Fills the new-document dialog.
    static void fill(TfrmNewReqF *f, const QString &number, const QVariant &kind, const QDate &date = QDate(2024, 3, 12))
    {
        f->Edit1->setText(number);
        f->dblReqKind->setKeyValue(kind);
        f->d1->setDate(date);
    }

    // These stay 0 until SetUp stores the ids returned by the inserts.
    int operatorId = 0;
    int managerId = 0;
    int objectId = 0;
};
