#include "ui/command_state.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

// A greyed button says why beside its own tip; enabled again it has its own tip back,
// however often it went grey, and a greyed one without a reason is only greyed.
TEST(CommandState, AGreyedButtonSaysWhyAndGetsItsOwnTipBack)
{
    QPushButton print(QStringLiteral("Печат"));
    print.setToolTip(QStringLiteral("Печат на документа"));
    print.setStatusTip(QStringLiteral("Печатът отива в LibreOffice"));
    enableCommand(&print, false, QStringLiteral("Няма издаден документ"));
    EXPECT_FALSE(print.isEnabled());
    EXPECT_EQ(print.toolTip(), QStringLiteral("Печат на документа\nНяма издаден документ"));
    EXPECT_EQ(print.statusTip(), QStringLiteral("Няма издаден документ"));
    EXPECT_EQ(whyCommandIsGreyed(&print), QStringLiteral("Няма издаден документ"));
    enableCommand(&print, false, QStringLiteral("Документът се издава"));
    EXPECT_EQ(print.toolTip(), QStringLiteral("Печат на документа\nДокументът се издава")) << "one reason at a time";
    enableCommand(&print, true, QStringLiteral("Няма издаден документ"));
    EXPECT_TRUE(print.isEnabled());
    EXPECT_EQ(print.toolTip(), QStringLiteral("Печат на документа"));
    EXPECT_EQ(print.statusTip(), QStringLiteral("Печатът отива в LibreOffice"));
    EXPECT_EQ(whyCommandIsGreyed(&print), QString());

    QPushButton bare(QStringLiteral("Добре"));
    enableCommand(&bare, false, QStringLiteral("Въведете наименование"));
    EXPECT_EQ(bare.toolTip(), QStringLiteral("Въведете наименование"));
    enableCommand(&bare, true, {});
    EXPECT_EQ(bare.toolTip(), QString());
}

// An action without a tip of its own shows its text again once enabled, and follows a new
// caption (an Alt letter given later); its tool button shows the reason while it is grey.
TEST(CommandState, AnActionKeepsShowingItsOwnTextOnceEnabled)
{
    QAction save(QStringLiteral("Запис"));
    QToolButton button;
    button.setDefaultAction(&save);
    enableCommand(&save, false, QStringLiteral("Няма намерени лица за запис"));
    EXPECT_FALSE(save.isEnabled());
    EXPECT_EQ(save.toolTip(), QStringLiteral("Няма намерени лица за запис"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Няма намерени лица за запис"));
    enableCommand(&save, true, {});
    save.setText(QStringLiteral("&Запис в файл"));
    EXPECT_EQ(save.toolTip(), QStringLiteral("Запис в файл"));
    EXPECT_EQ(save.statusTip(), QString());
}
