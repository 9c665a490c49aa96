#pragma once

#include "auth/access.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "objects/object_store.h"
#include "support/datam_fixture.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "support/typing.h"

#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A data module on a fresh database with a municipality, its settlements,
// streets and kinds of objects; messages are answered from a script.
class ObjectsTest : public DataModuleTest
{
protected:
    ObjectsTest()
        : DataModuleTest(QStringLiteral("objects"))
    {
    }

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        execAll({"Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
                 "values('30001','03','VAR01','Аврен','с.','с.Аврен')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(1,'ул.','Родопи','ул. Родопи')",
                 "Insert into Streets(ID,Prefix,StreetName,StreetAllName) values(2,'бул.','Осми приморски полк',"
                 "'бул. Осми приморски полк')",
                 "Insert into ObjVid(ID,Name) values(1,'Магазин')",
                 "Insert into ObjVid(ID,Name) values(2,'Ресторант')"});
        datam->ReadCfgDefaults();
    }

    // An object of the register, written through the store.
    int addObject(const QString &name, int vid = 1, int street = 1, const QString &nasme = QStringLiteral("10135"),
                  const QString &num = QStringLiteral("5"))
    {
        MobjRecord m;
        m.vid = vid;
        m.name = name;
        m.regionCode = QStringLiteral("03");
        m.nasmeCode = nasme;
        m.streetCode = street;
        m.addrNum = num;
        return ObjectStore(datam->db).insert(m);
    }

    // Makes a statement of the test fail: inserts into `table` with `column` = 666 raise an exception.
    void failInsertsWhere(const QString &table, const QString &column)
    {
        datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_%1 'test failure'").arg(table));
        datam->db.executeImmediate(QStringLiteral("CREATE TRIGGER TEST_FAIL_%1 FOR %1 ACTIVE BEFORE INSERT POSITION 9 AS "
                                                  "BEGIN IF (NEW.%2 = 666) THEN EXCEPTION E_TEST_%1; END")
                                       .arg(table, column));
    }
};
