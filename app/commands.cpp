/*
 * Supplies the fixed description of the main menu and says which commands can run while the server
 * is away. The main window copies each row of the table into its own list, gives some of the
 * copies an action and builds menus, tooltips and access checks from them. When a command is
 * triggered, the window checks the row's level first and then asks WorksWithoutDatabase whether a
 * connection has to be made before the action starts. Nothing here changes after the table is
 * built.
 */
#include "commands.h"

#include "nomenclatures/nomenclatures.h"

namespace {

// The first element of a menu path. The main window joins the path into a text key and makes a new
// menu whenever a key is not known yet, so rows share a menu only when their names match to the
// letter. Sharing these constants keeps the rows together.
const QString kApplications = QStringLiteral("Заявления");
const QString kRegisters = QStringLiteral("Регистри");
const QString kReports = QStringLiteral("Справки");
const QString kNomenclatures = QStringLiteral("Номенклатури");
// The space at the end is part of the name and so of the key: a row that spelled it without the
// space would get a second top-level menu.
const QString kSystem = QStringLiteral("Системни ");
const QString kHelp = QStringLiteral("Помощ");

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Building it reads the menu names above and calls the ...Place() functions, which give
// some rows their menu, caption and level. Call it only once main has started, not from another
// file's static initializer, where the names might not be constructed yet.
const QList<CommandEntry> &CommandTable()
{
    // Row order is menu order, and a submenu appears where its path is first met. Three rows with
    // {kReports, "Финансови справки"} give the keys "/Справки" and "/Справки/Финансови справки":
    // the first row makes the submenu, the other two join it. Each Command needs exactly one row:
    // without one the window's lookup throws, and with two the lookup finds the first while the
    // stored menu action is the last. An empty hint makes the caption the tooltip. The number is
    // the lowest level admitted: Dashboard, with 2, is disabled for a user of level 1.
    static const QList<CommandEntry> table = {
        {Command::NewRequest, QStringLiteral("newRequest"), {kApplications}, QStringLiteral("Нови заявления и молби"),
         QStringLiteral("Ново заявление или молба"), 1, {}},
        {Command::EditRequest, QStringLiteral("editRequest"), {kApplications}, QStringLiteral("Редакция на входящ документ"),
         QStringLiteral("Редакция на входящ документ"), 1, {}},
        {Command::ProcessRequests, QStringLiteral("processRequests"), {kApplications}, QStringLiteral("Обработка на входящи документи"),
         QStringLiteral("Обработка на входящи документи"), 2, {}},
        {Command::Exit, QStringLiteral("exit"), {kApplications}, QStringLiteral("Изход"), QString(), 0, {}},
        {Command::Objects, QStringLiteral("objects"), {kRegisters}, QStringLiteral("Обекти и собственици"),
         QStringLiteral("Обекти и собственици"), 0, {}},
        {Command::Operators, QStringLiteral("operators"), {kRegisters}, QStringLiteral("Лица извършващи дейност"),
         QStringLiteral("Лица извършващи дейност"), 0, {}},
        {Command::DocsRegister, QStringLiteral("docsRegister"), {kRegisters}, QStringLiteral("Регистър - Лицензии,разрешителни, удостоверения..."),
         QStringLiteral("Регистър - лицензии, разрешителни, удостоверения"), 2, {}},
        {Command::Dashboard, QStringLiteral("dashboard"), {kReports}, QStringLiteral("Табло - годината с един поглед"), QString(), 2, {}},
        {Command::OperatorSearch, QStringLiteral("operatorSearch"), {kReports}, QStringLiteral("Търсене на лица извършващи дейност"), QString(), 0,
         QStringLiteral("F3")},
        {Command::IncomingReports, QStringLiteral("incomingReports"), {kReports}, QStringLiteral("Справки от Входящ регистър"), QString(), 0, {}},
        {Command::RequestInfo, QStringLiteral("requestInfo"), {kReports}, QStringLiteral("Информация за входящ документ"), QString(), 0, {}},
        {Command::LettersPrepared, QStringLiteral("lettersPrepared"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Подготвени уведомителни писма"), QString(), 1, {}},
        {Command::LettersControlled, QStringLiteral("lettersControlled"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Изпратени с текущ контрол"), QString(), 1, {}},
        {Command::LettersStopped, QStringLiteral("lettersStopped"), {kReports, QStringLiteral("Уведомителни писма по входящи документи")},
         QStringLiteral("Изпратени с прекратен контрол"), QString(), 1, {}},
        {Command::DocsWithoutSums, QStringLiteral("docsWithoutSums"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Документи с невъведени годишни суми"), QString(), 2, {}},
        {Command::DocsWithSumsDue, QStringLiteral("docsWithSumsDue"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Документи с дължими годишни суми"), QString(), 2, {}},
        {Command::PaidInPeriod, QStringLiteral("paidInPeriod"), {kReports, QStringLiteral("Финансови справки")},
         QStringLiteral("Справка за платени суми за период"), QString(), 0, {}},
        {Command::RegisterReports, QStringLiteral("registerReports"), {kReports}, QStringLiteral("Справки от регистри на издадени документи"),
         QString(), 2, {}},
        {Command::MissingNumbers, QStringLiteral("missingNumbers"), {kReports, QStringLiteral("Други")},
         QStringLiteral("Анализ на пропуснати номера по издадени документи"), QString(), 0, {}},
        {Command::LastNumbers, QStringLiteral("lastNumbers"), {kReports, QStringLiteral("Други")},
         QStringLiteral("Анализ на последно дадени номера на изходящи документи"), QString(), 0, {}},
        {Command::ExpiringTerms, QStringLiteral("expiringTerms"), {kReports}, QStringLiteral("Изтичащи срокове по срочни документи"), QString(), 0,
         {}},
        {Command::ObjectKinds, QStringLiteral("objectKinds"), ObjectKindsPlace().menu, ObjectKindsPlace().caption, QString(),
         ObjectKindsPlace().level, {}},
        {Command::Settlements, QStringLiteral("settlements"), {kNomenclatures, QStringLiteral("Адресни данни")}, QStringLiteral("Населените места"),
         QString(), 3, {}},
        {Command::Streets, QStringLiteral("streets"), StreetsPlace().menu, StreetsPlace().caption, QString(),
         StreetsPlace().level, {}},
        {Command::EntityKinds, QStringLiteral("entityKinds"), {kNomenclatures}, QStringLiteral("Видове стопански субекти"), QString(), 3, {}},
        {Command::RequiredAttachments, QStringLiteral("requiredAttachments"), AttachKindsPlace().menu,
         AttachKindsPlace().caption, QString(), AttachKindsPlace().level, {}},
        {Command::SanctionKinds, QStringLiteral("sanctionKinds"), SanctionKindsPlace().menu, SanctionKindsPlace().caption,
         QString(), SanctionKindsPlace().level, {}},
        {Command::OtherKinds, QStringLiteral("otherKinds"), {kNomenclatures}, QStringLiteral("Други"), QString(), 3, {}},
        {Command::DbAccess, QStringLiteral("dbAccess"), {kSystem, QStringLiteral("Конфигуриране и параметри")},
         QStringLiteral("Достъп до база данни"), QString(), 3, {}},
        {Command::GeneralParameters, QStringLiteral("generalParameters"), {kSystem, QStringLiteral("Конфигуриране и параметри")},
         QStringLiteral("Общи параметри"), QString(), 3, {}},
        {Command::Backup, QStringLiteral("backup"), {kSystem, QStringLiteral("Сервиз на базата")}, QStringLiteral("Архивиране на база данни"),
         QString(), 3, {}},
        {Command::Restore, QStringLiteral("restore"), {kSystem, QStringLiteral("Сервиз на базата")},
         QStringLiteral("Възстановяване на база данни от архив"), QString(), 3, {}},
        {Command::AuditLog, QStringLiteral("auditLog"), {kSystem}, QStringLiteral("Журнал на промените"), QString(), 3, {}},
        {Command::Reconnect, QStringLiteral("reconnect"), {kSystem}, QStringLiteral("Свържи отново"),
         QStringLiteral("Свържи отново със сървъра на базата данни"), 0, {}},
        {Command::RemoveIncoming, QStringLiteral("removeIncoming"), {kSystem}, QStringLiteral("Премахване на документ от входящия регистър"),
         QString(), 3, {}},
        {Command::DocKindSettings, QStringLiteral("docKindSettings"), {kSystem}, QStringLiteral("Настройки на видове издавани документи"), QString(),
         3, {}},
        {Command::AnnualClosing, QStringLiteral("annualClosing"), {kSystem}, QStringLiteral("Годишно приключване на регистрите"), QString(), 3, {}},
        {Command::TemplateFiles, QStringLiteral("templateFiles"), {kSystem}, QStringLiteral("Файлове - шаблони за изходящи документи"), QString(),
         0, {}},
        {Command::OwnerOptions, QStringLiteral("ownerOptions"), {kSystem}, QStringLiteral("Данни за собственици на обекти"), QString(), 0, {}},
        {Command::Manual, QStringLiteral("manual"), {kHelp}, QStringLiteral("Ръководство"), QString(), 0, QStringLiteral("F1")},
        {Command::About, QStringLiteral("about"), {kHelp}, QStringLiteral("Авторство"), QString(), 0, {}},
    };
    return table;
}

// The main window asks this after the access check, so true does not lift the level: DbAccess
// still needs level 3. On false it first has the connection restored, and drops the command if
// that fails.
bool WorksWithoutDatabase(Command command)
{
    switch (command) {
    case Command::Exit:
    // Has to open while the server cannot be reached, or a wrong database path could not be
    // corrected from the menu.
    case Command::DbAccess:
    case Command::Reconnect:
    case Command::TemplateFiles:
    case Command::Manual:
    case Command::About:
        return true;
    // A new Command lands here without a compiler warning and so waits for a connection; one that
    // must run offline needs its own case above. Restore also falls here.
    default:
        return false;
    }
}
