#pragma once

#include "auth/access.h"
#include "data/connection_settings.h"
#include "data/datam.h"
#include "db/query.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Identifiers that pass their check digits.
inline const QString kValidEgn = QStringLiteral("7501010010");
inline const QString kOtherValidEgn = QStringLiteral("7503150026");
inline const QString kValidBulstat = QStringLiteral("123456786");
inline const QString kOtherValidBulstat = QStringLiteral("200000015");
inline const QString kValidTaxNumber = QStringLiteral("1234567892");

// A data module on a fresh schema database, as the program has it after
// start-up, with every message answered from a script. Subsystem fixtures add
// their own rows after calling SetUp().
class DataModuleTest : public ::testing::Test
{
protected:
    // stem: how the database file of each test is named.
    explicit DataModuleTest(QString stem)
        : m_stem(std::move(stem))
    {
    }

    void SetUp() override
    {
        CurrentAccessLevel = 99;
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(m_stem);
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    void TearDown() override { CurrentAccessLevel = 99; }

    // Runs a statement in a write scope of its own and commits it.
    void exec(const QString &sql)
    {
        fb::inWriteScope(datam->db, [&](fb::Transaction &tr) { fb::Query(tr, sql).exec(); });
    }
    void execAll(std::initializer_list<const char *> statements)
    {
        for (const char *sql : statements)
            exec(QString::fromUtf8(sql));
    }

    // The municipality of Varna as the configuration names it, with its seat
    // and one village; a fixture commits after adding its own rows.
    void addVarnaMunicipality()
    {
        execAll({"Update Cfg set Owner='Варна', RegionCode='03', NasmeCode='10135'",
                 "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
                 "values('03VAR06','03','VAR06','Варна','','Варна')",
                 "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
                 "values('10135','03','VAR06','Варна','гр.','гр.Варна')",
                 "Insert into Eknm(NasmeCode,cObl,cObs,NasmeName,NasmePrefix,NasmeAllName) "
                 "values('20001','03','VAR06','Каменар','с.','с.Каменар')"});
    }

    // The first column of the first row, read in a read scope of its own.
    QVariant scalar(const QString &sql)
    {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, sql);
        return q.execFirst() ? q.value(0) : QVariant();
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
    QString text(const QString &sql) { return scalar(sql).toString(); }

    // The next modal dialog (forms open theirs with exec()) is a D, after the
    // dialogs expected before it: fn fills and closes it (it is rejected if fn
    // leaves it open). A dialog that never opens fails the test.
    template<typename D>
    void onNextDialog(std::function<void(D *)> fn)
    {
        dialogs.expect<D>(std::move(fn));
    }

    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    ScriptedInteraction ui;
    ScriptedDialogs dialogs;

private:
    QString m_stem;
};
