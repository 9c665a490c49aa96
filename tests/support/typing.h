#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text into a widget key by key, as a clerk would; unlike
// QTest::keyClicks it takes any character, Cyrillic included.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

#include <QAbstractItemView>

// A clerk's double click on a row of a list, on its first shown column.
inline void doubleClickRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}
