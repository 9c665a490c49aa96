#pragma once

#include <QObject>

class QLocalServer;

// Lets one copy of the program run per user. The first copy listens on a local
// socket named after the user; a later copy finds it, asks it to come to the
// front and ends.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this is the first copy (it then listens); false when another
    // copy runs, which has been asked to restore itself.
    bool claim();

    static QString defaultName();

signals:
    // Another copy asked this one to come to the front.
    void restoreRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
