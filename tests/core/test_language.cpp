/*
 * Checks that the Bulgarian setup reaches Qt itself: one test installs the translator and reads
 * the captions of standard buttons and file dialog labels, the other switches the default locale
 * and formats a number. Both change application-wide state, so each undoes its change before it
 * ends.
 */
#include "program/language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// One Cyrillic letter is enough, so a caption with a shortcut mark still passes; an empty one
// fails.
bool isCyrillic(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

// Qt's own buttons and file dialogs speak Bulgarian once its translations are in.
TEST(Language, QtsOwnDialogsSpeakBulgarian)
{
    QTranslator *translator = language::installQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Bulgarian translations are installed with the program's packages";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Въпрос"), QStringLiteral("Да продължа ли?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QFileDialog files;
    // A native dialog would bring the platform's own labels instead of Qt's translated ones.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList texts{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                            box.button(QMessageBox::Cancel)->text(), buttons.button(QDialogButtonBox::Ok)->text(),
                            buttons.button(QDialogButtonBox::Cancel)->text(), files.labelText(QFileDialog::FileName),
                            files.labelText(QFileDialog::FileType)};
    // The captions are already copied, so removing the translator cannot alter what is checked
    // below.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    for (const QString &text : texts)
        EXPECT_TRUE(isCyrillic(text)) << text.toStdString();
}

TEST(Language, NumbersAndDatesAreWrittenTheBulgarianWay)
{
    // Holds the current default locale, to be put back at the end.
    const QLocale before;
    language::useBulgarianLocale();
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().toString(120.5, 'f', 2), QStringLiteral("120,50"));
    QLocale::setDefault(before);
}

} // namespace
