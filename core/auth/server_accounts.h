#pragma once

#include "db/database.h"

#include <QString>

// The server logins of the program's users, managed from an attachment that may manage
// them: the server's SYSDBA (the maintenance commands) or a program administrator
// connected with the role RDB$ADMIN, whose server login holds the server's admin role
// (the users form). Every change runs in the caller's transaction, so a user's row in
// PASSW and his server login change together or not at all. Firebird cannot rename a
// login: a new name is a new login with the same rights, and the old one goes.
class ServerAccounts
{
public:
    explicit ServerAccounts(fb::Transaction &tr) : m_tr(tr) {}

    // Whether this attachment may create and change the server's logins.
    static bool mayManage(fb::Database &db);

    bool exists(const QString &login);
    bool isActive(const QString &login);
    void create(const QString &login, const QString &password, int level);
    void setPassword(const QString &login, const QString &password);
    void setActive(const QString &login, bool active);
    // Gives the login the role of its level, and takes the other levels' away; an
    // administrator (level 3) also manages the server's logins.
    void setLevel(const QString &login, int level);
    void remove(const QString &login);

    // Why a password cannot be a server login's, in the clerk's words; empty when it can.
    static QString passwordProblem(const QString &password);

private:
    void run(const QString &sql);

    fb::Transaction &m_tr;
};
