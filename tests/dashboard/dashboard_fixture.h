#pragma once

#include "support/datam_fixture.h"

#include <QDateTime>

// A fresh database for the board; each test adds the requests, documents and sums it counts.
class DashboardTest : public DataModuleTest
{
protected:
    DashboardTest() : DataModuleTest(QStringLiteral("dashboard")) {}

    // Runs one statement with its values bound, in a write scope of its own.
    void insert(const char *sql, const QVariantHash &values)
    {
        fb::inWriteScope(datam->db, [&](fb::Transaction &tr) {
            fb::Query q(tr, sql);
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
        });
    }

    void addRequest(int runiq, const QDateTime &incoming, int status)
    {
        insert("Insert into Request(Runiq,R_in,R_date,ReqKind,ReqStatus) values(:id,:num,:day,1,:status)",
               {{"id", runiq}, {"num", QStringLiteral("I%1").arg(runiq)}, {"day", incoming}, {"status", status}});
    }

    // A document of a kind, its year column and its issue date as the register keeps it (text).
    void addDoc(int id, int kind, int year, const QString &issued, int operatorId = 0)
    {
        insert("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,ny,nm,NumYear,Omanagers,HasSrok) "
               "values(:id,:kind,:num,:id,:issued,0,:ny,1,:ny,:oper,0)",
               {{"id", id}, {"kind", kind}, {"num", QStringLiteral("D-%1").arg(id)}, {"issued", issued}, {"ny", year},
                {"oper", operatorId > 0 ? QVariant(operatorId) : QVariant()}});
    }

    // A document with a term; a null status is a document in force.
    void addTermDoc(int id, const QDate &ends, int hasTerm, const QVariant &status)
    {
        insert("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,ny,nm,NumYear,HasSrok,DocToDate) "
               "values(:id,1,:num,:id,'01.01.2020',:status,2020,1,2020,:srok,:ends)",
               {{"id", id}, {"num", QStringLiteral("T-%1").arg(id)}, {"status", status}, {"srok", hasTerm}, {"ends", ends}});
    }

    void addDuty(int id, int docId, int year, double due)
    {
        insert("Insert into Duties(Id,DocId,Ny,My,SumaToPay) values(:id,:doc,:ny,12,:due)",
               {{"id", id}, {"doc", docId}, {"ny", year}, {"due", due}});
    }

    void addPayment(int id, int docId, int year, double paid)
    {
        insert("Insert into Paiments(Id,DocId,Ny,My,PaidSuma,PaidDate) values(:id,:doc,:ny,12,:paid,:day)",
               {{"id", id}, {"doc", docId}, {"ny", year}, {"paid", paid}, {"day", QDate(year, 3, 1)}});
    }

    // How many rows a list's statement gives.
    int rowsOf(const QString &sql, const QVariantHash &parameters)
    {
        fb::ReadScope tr(datam->db);
        fb::Query q(tr, sql);
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        int rows = 0;
        while (q.next())
            ++rows;
        return rows;
    }
};
