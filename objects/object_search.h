#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

// A select statement built from criteria: every typed value travels as a bound
// parameter, only fixed clauses of this file become statement text.
struct SearchStatement
{
    QString sql;
    QVariantHash parameters;
};

// Appends "AND (clause)" conditions to a base statement whose only condition is
// a positive key.
class CriteriaBuilder
{
public:
    explicit CriteriaBuilder(QString base) : m_base(std::move(base)) {}

    void add(const QString &clause, const QString &parameter, const QVariant &value);
    bool isEmpty() const { return m_clauses.isEmpty(); }
    SearchStatement statement(const QString &tail = {}) const;

private:
    QString m_base;
    QStringList m_clauses;
    QVariantHash m_parameters;
};

// A LIKE pattern that matches the text literally anywhere (or at the start):
// the wildcards a user may type are escaped with "\".
QString ContainsPattern(const QString &text);
QString StartsWithPattern(const QString &text);

// The object search by the object's own data; empty fields are not criteria.
struct ObjectCriteria
{
    QString number;     // the register number, digits
    QString namePart;   // part of the name, letter case as typed
    QVariant streetId;  // invalid: any street
    QString addrNum;
    QString nasmeCode;  // empty: any settlement

    bool isEmpty() const;
    SearchStatement statement() const;
};

// The owner of the objects looked for: the first owner record that matches.
struct OwnerCriteria
{
    int kind = -1;          // 0 person, 1 trader, 2 foreign person
    QString namePrefix;     // the name begins with it
    QString identifier;     // EGN / ENCh (kinds 0, 2) or tax number (kind 1)

    bool isEmpty() const;
    SearchStatement statement() const;
};

// The operator of the objects (or documents) looked for: the first match.
struct OperatorCriteria
{
    QString namePart;
    QString taxNumber;
    QString bulstat;
    // The document search compares names in capitals with the Cyrillic collation.
    bool ignoreCase = false;

    bool isEmpty() const;
    SearchStatement statement() const;
};

// The filter of the objects register: a structure of chosen values, never a
// statement. The register turns it into its own conditions.
struct ObjectFilter
{
    QString nasmeCode;
    QString nasmeName;
    QVariant streetId;
    QString streetName;
    QVariant vid;
    QString vidName;

    bool isEmpty() const;
    // "Обекти, за населено място: ..., Ул. ..., Вид обекти ..."; empty for no filter.
    QString description() const;
    // The register's statement under this filter, ordered by the register number.
    SearchStatement statement() const;
};

// Every statement the searches and the filter above compose, each with all its
// choices made (and the owner's per kind), for checking them against the schema.
QStringList objectSearchStatements();
