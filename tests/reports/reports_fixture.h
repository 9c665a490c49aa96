#pragma once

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

    // The visible text of a generated RTF document: \uN and \'xx (Windows-1251) decoded.
    static QString visibleText(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString s = QString::fromLatin1(f.readAll());
        static const QRegularExpression code(
            QStringLiteral("\\{\\\\uc1 |\\\\u(-?\\d+)(\\\\'[0-9a-fA-F]{2}|\\?)?|\\\\'([0-9a-fA-F]{2})"));
        QString out;
        qsizetype pos = 0;
        for (auto it = code.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            out += s.mid(pos, m.capturedStart() - pos);
            if (!m.captured(1).isEmpty()) {
                const int n = m.captured(1).toInt();
                out += QChar(n < 0 ? n + 65536 : n);
            } else if (!m.captured(3).isEmpty()) {
                const int byte = m.captured(3).toInt(nullptr, 16);
                out += byte >= 0xC0 ? QChar(0x410 + byte - 0xC0) : QChar(byte);
            }
            pos = m.capturedEnd();
        }
        return out + s.mid(pos);
    }
};
