/*
 * Gives the grid tests two ready-made databases: a small one with mixed documents for values,
 * sorting and output, and a long numbered one for reading in batches. In both fixtures the suite
 * set-up builds the database once and leaves a raw owning pointer that the suite tear-down
 * deletes. The tests of a suite therefore share the data, and one that changes it has to put it
 * back. The long fixture also gives each test a fresh read transaction and model, and a helper
 * that runs the event loop so that idle-time reading can go on.
 */
#pragma once

#include "db/query.h"
#include "grid/grid_column.h"
#include "grid/grid_model.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

// A small register of documents on a real database, shared by the grid tests.
class GridFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The default locale is process-wide; expected texts such as "20,20" and the no-break
        // space between thousands depend on it.
        QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
        s_db = testdb::createEmpty(QStringLiteral("grid")).release();
        s_db->executeImmediate(QStringLiteral(
            "create table DOCS (ID integer not null primary key, DOCNUM varchar(15), DOCDATE varchar(10), "
            "NAME varchar(100), SUMA numeric(15,2), STATUS smallint, MADE date)"));
        fb::WriteScope tr(*s_db);
        fb::Query insert(tr, QStringLiteral("insert into DOCS values (:id, :num, :date, :name, :suma, :status, :made)"));
        // IDs run from 1 in the order of kSelect, so a row is its ID minus one: ID 4 is row 3. The
        // sort, search and export tests rely on this mix of letter cases, NULLs and characters
        // that need quoting.
        const QList<QVariantList> rows{
            {1, QStringLiteral("Л-00001"), QStringLiteral("15.01.2024"), QStringLiteral("иван петров"), 10.10, 0,
             QDateTime(QDate(2024, 1, 15), QTime())},
            {2, QStringLiteral("Л-00002"), QStringLiteral("03.02.2023"), QStringLiteral("Борис"), 20.20, 1,
             QDateTime(QDate(2023, 2, 3), QTime())},
            {3, QStringLiteral("Р-0003"), QStringLiteral("28.12.2023"), QStringLiteral("ЯНКО"), QVariant(), 0, QVariant()},
            {4, QStringLiteral("Р-0004"), QStringLiteral("01.01.2024"), QStringLiteral("Ана; \"Зора\" <ООД>"), 1234.56, 2,
             QDateTime(QDate(2024, 1, 1), QTime())},
            {5, QStringLiteral("У-5"), QStringLiteral("10.10.2022"), QStringLiteral("ИВАНОВ ЕООД"), 0.04, 1,
             QDateTime(QDate(2022, 10, 10), QTime())}};
        const QStringList names{"id", "num", "date", "name", "suma", "status", "made"};
        for (const QVariantList &row : rows) {
            // Values go to parameters by position, so names and each row must list their entries
            // in the same order.
            for (int i = 0; i < names.size(); ++i)
                insert.bind(names.at(i), row.at(i));
            insert.exec();
        }
        tr.commit();
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    // The tests address columns by their index here: DOCNUM is 0, SUMA 3, STATUS 4. ID is left out
    // and serves only as the key.
    static grid::GridColumns columns()
    {
        using grid::Footer;
        return {
            {.field = "DOCNUM", .title = "Док.N:", .group = "Документ", .width = 90, .footer = Footer::Text,
             .footerText = "Брой", .frozen = true},
            {.field = "DOCDATE", .title = "От дата", .group = "Документ", .width = 80, .footer = Footer::Count},
            {.field = "NAME", .title = "Лице", .width = 200},
            {.field = "SUMA", .title = "Сума", .width = 90, .format = "#,##0.00", .footer = Footer::Sum},
            {.field = "STATUS", .title = "Срочен", .width = 60, .valueTexts = {{"0", "НЕ"}, {"1", "ДА"}}},
            {.field = "MADE", .title = "Валиден до", .width = 80, .format = "dd.MM.yyyy"},
        };
    }

    static constexpr const char *kSelect = "select * from DOCS order by ID";

    static inline fb::Database *s_db = nullptr;
};

// A list of 20,000 rows; row 15,000 is named "Яница", the others "Име N".
class LargeList : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_db = testdb::createEmpty(QStringLiteral("readahead")).release();
        s_db->executeImmediate(QStringLiteral("create table BIG (ID integer not null, NAME varchar(40))"));
        s_db->executeImmediate(QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= 20000) do begin "
            "insert into BIG values (:i, iif(:i = 15000, 'Яница', 'Име ' || :i)); i = i + 1; end end"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        model.setColumns({{.field = "ID", .title = "N"}, {.field = "NAME", .title = "Име"}});
        model.setKeyField(QStringLiteral("ID"));
    }
    // Runs the event loop until the model has read every row or the time is up.
    bool waitUntilComplete(int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // The loop also ends at the time limit, so the result is the model's state and the caller
        // has to check it.
        while (!model.isComplete() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return model.isComplete();
    }

    static inline fb::Database *s_db = nullptr;
    // Declared before the model, so the model is destroyed first, while the transaction object
    // still exists.
    fb::ReadScope tr{*s_db};
    grid::GridModel model;
};
