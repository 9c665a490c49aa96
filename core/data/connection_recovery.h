#pragma once

#include <QObject>

class TDatam;

// Survives a lost server (restarted, network gone): when a statement finds the
// connection dead, the clerk is told, the data module's connection is made again
// and work goes on. The open forms keep what was typed; the action that failed
// was rolled back and is simply done again.
class ConnectionRecovery : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionRecovery(TDatam &datam);
    ~ConnectionRecovery() override;

    // Reconnects when the data module's connection is dead; asks the clerk whether
    // to try again while the server does not answer. True when connected afterwards.
    bool recover();

private:
    TDatam &m_datam;
    bool m_recovering = false;
};
