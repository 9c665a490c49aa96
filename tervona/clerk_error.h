#pragma once

#include <QString>

#include <stdexcept>

// A failure the clerk is told about in the program's own words (a file that
// cannot be read, a scanner that fails); text() is the message.
class ClerkError : public std::runtime_error
{
public:
    explicit ClerkError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
