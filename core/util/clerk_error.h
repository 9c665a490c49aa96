#pragma once

#include <QString>

#include <stdexcept>

// A failure the clerk is told about: message() is the text shown. The database
// layer's errors, the template engine's and each subsystem's own refusals derive
// from it, so that one guarded run shows any of them.
class ClerkError : public std::runtime_error
{
public:
    explicit ClerkError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
