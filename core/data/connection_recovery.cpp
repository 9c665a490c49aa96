#include "connection_recovery.h"

#include "data/connection_checks.h"
#include "data/datam.h"
#include "util/messages.h"

#include <QMetaObject>
#include <QPointer>

ConnectionRecovery::ConnectionRecovery(TDatam &datam)
    : QObject(&datam)
    , m_datam(datam)
{
    // The report may come from the record-count thread: the work is queued to this one.
    QPointer<ConnectionRecovery> self(this);
    fb::setConnectionLostListener([self] {
        if (self)
            QMetaObject::invokeMethod(self.data(), &ConnectionRecovery::recover, Qt::QueuedConnection);
    });
}

ConnectionRecovery::~ConnectionRecovery()
{
    fb::setConnectionLostListener({});
}

bool ConnectionRecovery::recover()
{
    if (m_recovering || !m_datam.db.isOpen())
        return m_datam.db.isOpen();
    if (m_datam.db.isAlive())
        return true;
    m_recovering = true;
    ShowWarning(QStringLiteral("Връзката със сървъра на базата данни е прекъсната.\n"
                               "Програмата ще се свърже отново. Въведеното в отворените форми е запазено; "
                               "действието, което не завърши, трябва да се повтори."));
    bool connected = false;
    for (;;) {
        try {
            m_datam.db.reconnect();
            connected = true;
        } catch (const fb::Error &e) {
            if (Confirm(connectionchecks::attachFailureText(e) + QStringLiteral("\n\nДа опитам ли отново?"), ConfirmDefault::Yes))
                continue;
        }
        break;
    }
    m_recovering = false;
    if (!connected)
        return false;
    m_datam.ReadProps();
    m_datam.ReadCfgDefaults();
    ShowInfo(QStringLiteral("Връзката с базата данни е възстановена. Моля повторете последното действие."));
    emit m_datam.connectionChanged();
    return true;
}
