#include "statement_check.h"

#include <QFile>

namespace statementcheck {

QList<Statement> formStatements()
{
    QFile file(QStringLiteral(KOVENTA_SOURCE_DIR "/tests/schema/statements.sql"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Statement> statements;
    int line = 0;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        ++line;
        QString sql = raw.trimmed();
        if (sql.isEmpty() || sql.startsWith(QLatin1String("--")))
            continue;
        if (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        statements.append({line, sql.trimmed()});
    }
    return statements;
}

QStringList failuresOf(fb::Database &db, const QList<Statement> &statements)
{
    QStringList failures;
    fb::Transaction tr(db, fb::TransactionOptions::readOnlyCommitted());
    tr.start();
    for (const Statement &s : statements) {
        try {
            fb::Query q(tr, s.sql);
            q.prepare();
        } catch (const fb::Error &e) {
            failures << QStringLiteral("statements.sql:%1: %2\n    %3").arg(s.line).arg(s.sql, e.message());
        }
    }
    tr.rollback();
    return failures;
}

} // namespace statementcheck
