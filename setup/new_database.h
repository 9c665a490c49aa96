#pragma once

#include "db/database.h"

#include <QObject>
#include <QString>

#include <functional>

class QThread;

// A new database of the program: the schema, the national classifier and, when the
// municipality takes them, the starter lists.
namespace setup {

using Progress = std::function<void(const QString &what)>;

// What every database the program creates gets before it counts as complete.
void fillNewDatabase(fb::Database &db, bool starterLists, const Progress &progress = {});

struct NewDatabase
{
    QString path; // a local file
    QString adminPassword;
    bool starterLists = true;
};

// Makes the local database whole or not at all (schema::installDatabase); throws on failure.
void createLocalDatabase(const NewDatabase &database, const Progress &progress = {});

// A password for the administrator that the clerk did not choose: twelve letters and
// digits that cannot be mistaken for each other.
QString generatedPassword();

// The creation on a thread of its own, so that the window that asked for it keeps
// answering (it takes seconds); progress and the end arrive as signals.
class DatabaseCreation : public QObject
{
    Q_OBJECT
public:
    explicit DatabaseCreation(QObject *parent = nullptr);
    ~DatabaseCreation() override;

    void start(const NewDatabase &database);
    bool isRunning() const;

signals:
    void progress(const QString &what);
    // Empty when the database was made, else why not (in Bulgarian).
    void finished(const QString &error);

private:
    QThread *m_thread = nullptr;
};

} // namespace setup
