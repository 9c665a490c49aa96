#pragma once

#include "auth/access.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "operators/operator_store.h"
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

// A data module on a fresh database with a municipality and its settlements;
// messages are answered from a script.
class OperatorsTest : public DataModuleTest
{
protected:
    OperatorsTest()
        : DataModuleTest(QStringLiteral("operators"))
    {
    }

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        addVarnaMunicipality();
        execAll({"Update Cfg set NamesInUpperCase=0",
                 "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
                 "values('40002','02','BGS04','Бургас','гр.','гр.Бургас')"});
        datam->ReadCfgDefaults();
    }

    // An operator written through the store.
    int addOperator(const QString &name, int kind = TraderOperator, const QString &dnom = {},
                    const QString &bulstat = {}, const QString &fdelo = {})
    {
        OperatorRecord r;
        r.name = name;
        r.kindCust = kind;
        r.dnom = dnom;
        r.bulstat = bulstat;
        r.fdelo = fdelo;
        r.rvid = kind == TraderOperator ? 2 : 0;
        r.region = QStringLiteral("03");
        r.nasme = QStringLiteral("10135");
        r.addr = QStringLiteral("ул. Родопи 5");
        OperatorStore s(datam->db);
        return kind == TraderOperator ? s.insertFirm(r) : s.insertPerson(r);
    }

    int addManager(int operatorId, const QString &name, const QString &egn)
    {
        ManagerRecord m;
        m.operatorId = operatorId;
        m.name = name;
        m.egn = egn;
        m.region = QStringLiteral("03");
        m.nasme = QStringLiteral("10135");
        m.addr = QStringLiteral("ул. Шипка 1");
        return OperatorStore(datam->db).insertManager(m);
    }

    // Makes a statement of the test fail: `when` on `table` raises an exception
    // (e.g. "BEFORE INSERT", "BEFORE DELETE").
    void failOn(const QString &table, const QString &when)
    {
        datam->db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TEST_%1 'test failure'").arg(table));
        datam->db.executeImmediate(
            QStringLiteral("CREATE TRIGGER TEST_FAIL_%1 FOR %1 ACTIVE %2 POSITION 9 AS BEGIN EXCEPTION E_TEST_%1; END")
                .arg(table, when));
    }

    // Answers the next modal dialog of type D, after the dialogs queued before
    // it: fn fills and closes it (it is rejected if fn leaves it open). A dialog
    // may open further dialogs; their answers are queued as well.
    template<typename D>
    void thenDialog(std::function<void(D *)> fn)
    {
        onNextDialog<D>(std::move(fn));
    }
    bool allDialogsAnswered() const { return dialogs.allAnswered(); }
};
