#pragma once

#include "data/connection_settings.h"
#include "data/datam.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Types text key by key, as a user would (QTest::keyClicks knows only ASCII keys).
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// A data module on a fresh database, the messages answered from a script.
class NomenclatureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<ConnectionSettingsStore>(dir.path());
        ConnectionSettings s;
        s.DBPath = testdb::freshSchemaDatabase(QStringLiteral("nomenclatures"));
        store->write(s);
        datam = std::make_unique<TDatam>(*store);
        datam->editSettingsDialog = [](QWidget *, ConnectionSettings &) { return false; };
        ASSERT_TRUE(datam->DataModuleCreate());
    }

    void exec(const QString &sql)
    {
        fb::inTransaction(datam->trWrite, [&] { fb::Query(datam->trWrite, sql).exec(); });
    }

    // The first column of the first row, read in a transaction of its own.
    QVariant scalar(const QString &sql)
    {
        fb::Transaction tr(datam->db);
        fb::Query q(tr, sql);
        const QVariant v = q.execFirst() ? q.value(0) : QVariant();
        q.close();
        tr.commit();
        return v;
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }

    // Runs fn on the next modal dialog of type D as soon as it is shown (the
    // register opens its dialogs with exec()).
    template<typename D>
    void onNextDialog(std::function<void(D *)> fn)
    {
        m_tries = 0;
        m_attempt = [this, fn] {
            if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
                fn(d);
                if (d->isVisible())
                    d->reject();
            } else if (++m_tries < 10000) {
                QTimer::singleShot(0, m_attempt);
            }
        };
        QTimer::singleShot(0, m_attempt);
    }

    QTemporaryDir dir;
    std::unique_ptr<ConnectionSettingsStore> store;
    std::unique_ptr<TDatam> datam;
    ScriptedInteraction ui;

private:
    std::function<void()> m_attempt;
    int m_tries = 0;
};
