#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Where a list lives in the main menu and who may fill it: what its menu command has.
// The subsystem that keeps the list declares it, and the command table reads it.
struct ListPlace
{
    QString caption;  // the command's caption, which names the list ("Видове обекти")
    QStringList menu; // the menu path, top level first
    int level = 0;    // the access level the command requires
};

// A list a form chooses from that a new database may hold nothing of yet (a
// municipality that left the starter lists, or has not entered its streets). The
// form says which list it is and where it lives, and offers to open it at once.
struct NeededList
{
    const ListPlace &place;
    // Opens the list; the form reads its choices again afterwards.
    std::function<void()> open;
    // The part of the list the form needs, when not the whole ("за „Молба за дубликат“").
    QString part = {};
};

// When the list is empty: names it and what the clerk cannot do without it (`withoutIt`,
// "обектът не може да бъде записан без избор от него"), opens it if he agrees (a clerk
// below its level is told that the administrator fills it), then gives the field the
// focus. True when the list was empty, so that the caller stops what it was doing.
bool OfferEmptyList(bool isEmpty, const NeededList &list, const QString &withoutIt, QWidget *field = nullptr);

// The text of the offer, for the forms' tests.
QString EmptyListText(const ListPlace &place, const QString &withoutIt, const QString &part = {});
