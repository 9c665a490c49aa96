/*
 * Builds a complete database for a first start: the schema, the shipped settlements and, on
 * request, the starter lists. DatabaseCreation::start runs createLocalDatabase on a worker thread,
 * and fillNewDatabase is handed to schema::installDatabase, so the data is loaded as part of the
 * installation. Progress text passes through one callback, which the worker turns into signals.
 */
#include "new_database.h"

#include "nomenclatures/ekatte_files.h"
#include "schema/schema_installer.h"
#include "starter_lists.h"

#include <QRandomGenerator>
#include <QThread>

namespace setup {

void fillNewDatabase(fb::Database &db, bool starterLists, const Progress &progress)
{
    const auto say = [&](const QString &what) {
        if (progress)
            progress(what);
    };
    say(QStringLiteral("Зареждане на населените места (ЕКАТТЕ)..."));
    LoadShippedEkatte(db);
    if (starterLists) {
        say(QStringLiteral("Зареждане на началните номенклатури..."));
        starter::load(db, starter::readShipped());
    }
}

void createLocalDatabase(const NewDatabase &database, const Progress &progress)
{
    fb::ConnectionParams params;
    params.database = database.path;
    schema::AdminAccount admin;
    admin.password = database.adminPassword;
    if (progress)
        progress(QStringLiteral("Създаване на таблиците..."));
    schema::installDatabase(params, admin, {},
                            [&](fb::Database &db) { fillNewDatabase(db, database.starterLists, progress); });
}

QString generatedPassword()
{
    // Leaves out I, O, l, o, 0 and 1, so 24 + 24 + 8 = 56 characters remain. sizeof also counts
    // the closing zero, hence the - 1: the index runs from 0 to 55.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 12; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

DatabaseCreation::DatabaseCreation(QObject *parent) : QObject(parent) {}

DatabaseCreation::~DatabaseCreation()
{
    // The file is whole or not there; the window waits for the thread rather than leave it running.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool DatabaseCreation::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void DatabaseCreation::start(const NewDatabase &database)
{
    if (isRunning())
        return;
    // An earlier thread has ended by now, so its object can go before the new one takes its place.
    delete m_thread;
    m_thread = QThread::create([this, database] {
        QString error;
        // An exception must not leave the thread function, so its text becomes the argument of
        // finished.
        try {
            createLocalDatabase(database, [this](const QString &what) { emit progress(what); });
        } catch (const std::exception &e) {
            error = QString::fromStdString(e.what());
        }
        emit finished(error);
    });
    m_thread->start();
}

} // namespace setup
