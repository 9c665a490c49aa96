#pragma once

#include "statement_check.h"

#include <QList>
#include <QString>

// The SQL written in the program's sources: every string literal (adjacent literals
// joined, as the compiler joins them) that begins with a statement's keyword. It
// finds the statements of forms as well as of stores, so no copy has to be kept.
namespace statementcheck {

// The statements of one C++ source text, each with the line it starts on.
QList<Statement> statementsInSource(const QString &text, const QString &fileName);

// The statements of every .cpp file below the given folders of the source tree.
QList<Statement> statementsInSources(const QString &sourceDir, const QStringList &folders);

// The statements written in the program's own folders (a new subsystem's folder
// belongs in its list).
QList<Statement> programSourceStatements();

} // namespace statementcheck
