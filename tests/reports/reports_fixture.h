#pragma once

#include "support/rtf_text.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/datam_fixture.h"

#include <QFile>
#include <QRegularExpression>

// A fresh database for the register reports; each test adds the documents it needs.
class ReportsTest : public DataModuleTest
{
protected:
    ReportsTest() : DataModuleTest(QStringLiteral("reports")) {}

    // A document of a kind and year with its sequence number and printed number.
    void addDoc(int id, int kind, int year, int docN, const QString &docNum, const QString &docDate = QString())
    {
        const QString date = docDate.isEmpty() ? QStringLiteral("01.02.%1").arg(year) : docDate;
        exec(QStringLiteral("Insert into Docs(Id,KindDoc,DocNum,DocN,DocDate,DocStatus,ny,nm) "
                            "values(%1,%2,'%3',%4,'%5',0,%6,%7)")
                 .arg(id)
                 .arg(kind)
                 .arg(docNum)
                 .arg(docN)
                 .arg(date)
                 .arg(year)
                 .arg(date.mid(3, 2).toInt()));
    }

    static QList<int> ids(grid::GridView *grid, const char *field = "RID")
    {
        grid->model()->fetchAll();
        QList<int> out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->rawValue(r, QString::fromLatin1(field)).toInt();
        return out;
    }

    // The visible text of a generated RTF document: its letters decoded.
    static QString visibleText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? rtfLetters(f.readAll()) : QString();
    }
};
