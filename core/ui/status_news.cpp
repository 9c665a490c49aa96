/*
 * Words each piece of news and sends it through tell() to one shared Board, created on first use.
 */
#include "status_news.h"

#include <QDir>

namespace news {

Board &board()
{
    static Board instance;
    return instance;
}

void tell(const QString &text)
{
    emit board().told(text);
}

void saved(const QString &what)
{
    tell(QStringLiteral("Записано: ") + what);
}

void numberIssued(const QString &number, const QString &what)
{
    // Both values go in at once, so a "%2" inside the number stays as text.
    tell(QStringLiteral("Издаден документ N %1: %2").arg(number, what));
}

void printed(const QString &path)
{
    tell(QStringLiteral("Документът за печат е във файл %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace news
