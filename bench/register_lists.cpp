/*
 * Describes the measured registers as plain data: for each one the statement that fills the grid,
 * the columns it shows, and the columns used for sorting and typing. The table is built on the
 * first call and shared through a constant reference. The report walks it in this order and joins
 * each name with a slash and an action, as in objects/full_load, to look up a measured time, so a
 * name here has to match the one its benchmarks run under.
 */
#include "register_lists.h"

#include "objects/object_search.h"

// The list is a local static, so it is built once even if several threads call this first, and the
// reference stays valid until the program ends.
const QList<RegisterList> &registerLists()
{
    using grid::GridColumn;
    // Values go to the members of RegisterList by position, ending with the key field, the sort
    // column and the search column. The last two are both int, so swapping them still compiles.
    // They count from 0 in the column list above them: for operators, 5 is RONASMENAME and 1 is
    // RONAME, and a column inserted in front of them shifts both.
    static const QList<RegisterList> lists = {
        {QStringLiteral("objects"),
         QStringLiteral("Регистър обекти"),
         ObjectFilter().statement().sql, // the register's own statement, without a filter
         {GridColumn{.field = QStringLiteral("RNUM"), .title = QStringLiteral("N:обект"), .width = 60},
          GridColumn{.field = QStringLiteral("RVIDNAME"), .title = QStringLiteral("Вид на обекта"), .width = 120},
          GridColumn{.field = QStringLiteral("RNAME"), .title = QStringLiteral("Наименование на обекта"), .width = 200},
          GridColumn{.field = QStringLiteral("RADDR_STREATNAME"), .title = QStringLiteral("Ул./Бул./"), .width = 140},
          GridColumn{.field = QStringLiteral("RADDR_NUM"), .title = QStringLiteral("Номер"), .width = 50},
          GridColumn{.field = QStringLiteral("RAREA_COMMON"), .title = QStringLiteral("Жк./Блок..."), .width = 80},
          GridColumn{.field = QStringLiteral("RNASMENAME"), .title = QStringLiteral("Населено място"), .width = 120}},
         QStringLiteral("RID"),
         2,
         2},
        {QStringLiteral("operators"),
         QStringLiteral("Регистър на лица извършващи дейността"),
         QStringLiteral("Select * from ShowAllOmanagers\nOrder by ROname"),
         {GridColumn{.field = QStringLiteral("RKINDCUST"), .width = 24},
          GridColumn{.field = QStringLiteral("RONAME"), .title = QStringLiteral("Лице извършващо дейността"), .width = 220},
          GridColumn{.field = QStringLiteral("RNAMEINIORVID"), .title = QStringLiteral("Вид"), .width = 50},
          GridColumn{.field = QStringLiteral("RODNOM"), .title = QStringLiteral("Дан.N:/Егн"), .width = 90},
          GridColumn{.field = QStringLiteral("ROBULSTAT"), .title = QStringLiteral("Булстат"), .width = 90},
          GridColumn{.field = QStringLiteral("RONASMENAME"), .title = QStringLiteral("Седалище/Местоживеене"), .width = 140},
          GridColumn{.field = QStringLiteral("ROADDR"), .title = QStringLiteral("Ул./Бул. N:..."), .width = 160}},
         QStringLiteral("RID"),
         5,
         1},
        {QStringLiteral("documents"),
         QStringLiteral("Регистър на издадените документи"),
         QStringLiteral("Select * from AllDocs Where RID>0 Order By RDocn"),
         {GridColumn{.field = QStringLiteral("RDOCNUM"), .title = QStringLiteral("Док.N:"), .width = 70},
          GridColumn{.field = QStringLiteral("RDOCDATE"), .title = QStringLiteral("Дата"), .width = 80},
          GridColumn{.field = QStringLiteral("RKINDDOCNAME"), .title = QStringLiteral("Вид документ"), .width = 200},
          GridColumn{.field = QStringLiteral("ROMANAGERNAME"), .title = QStringLiteral("Лице извършващо дейността"), .width = 200},
          GridColumn{.field = QStringLiteral("RDOCSTATUSNAME"), .title = QStringLiteral("Статус"), .width = 80},
          GridColumn{.field = QStringLiteral("RDOCTODATE"), .title = QStringLiteral("Срок"), .width = 80}},
         QStringLiteral("RID"),
         1,
         3},
    };
    return lists;
}
