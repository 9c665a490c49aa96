/*
 * Fetches secrets from a file, standard input or the environment, and hands each back as a plain
 * string.
 */
#include "secret_input.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace secretinput {

QString fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the password file " + path.toStdString());
    QString line = QString::fromUtf8(file.readLine());
    // Only line endings go, so "abc \r\n" gives "abc " with its space. A blank first line throws
    // below, whatever follows it.
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (line.isEmpty())
        throw std::runtime_error("the password file " + path.toStdString() + " is empty");
    return line;
}

QString prompt(const char *question)
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        // The question goes to stderr, which keeps it out of redirected output.
        std::fputs(question, stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (tty) {
        // Echo must come back before returning, as the setting belongs to the terminal and
        // outlives the program.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

QString adminPassword(const QString &passwordFile)
{
    // A named file that fails throws; the environment is not tried instead.
    if (!passwordFile.isEmpty())
        return fromFile(passwordFile);
    return qEnvironmentVariable("KOVENTA_ADMIN_PASSWORD");
}

} // namespace secretinput
