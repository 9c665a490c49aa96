/*
 * Gathers the texts of the news board's signal in the order they are told, from construction until
 * destruction.
 */
#pragma once

#include "ui/status_news.h"

#include <QObject>
#include <QStringList>

// Collects what forms tell the status bar while it lives.
class NewsTold
{
public:
    NewsTold()
        : m_connection(QObject::connect(&news::board(), &news::Board::told,
                                        [this](const QString &text) { texts << text; }))
    {
    }
    ~NewsTold() { QObject::disconnect(m_connection); }
    // The slot captures this, so a copy would gather nothing and end the original's connection.
    NewsTold(const NewsTold &) = delete;
    NewsTold &operator=(const NewsTold &) = delete;

    QStringList texts;

private:
    QMetaObject::Connection m_connection;
};
