/*
 * Supplies the Bulgarian words of the data set: names of people, firms and objects put together
 * from short lists, and fixed lists of streets, quarters, attachments, fees, notes and sanctions.
 * The name functions keep no state; everything random comes from the caller's RandomSource, so the
 * same source in the same state gives the same name. For that reason the lists are part of the
 * data set's definition: adding, removing or moving an entry changes what a seed produces. The
 * fixed lists are built on the first call and returned by reference, valid until the program ends.
 */
#include "name_book.h"

#include "random_source.h"

namespace namebook {

namespace {

// The lists in this namespace are built during static initialization, so no static object of
// another source file should call the name functions from its constructor. These first names serve
// both people and sole traders.
const QStringList kMaleFirst = {
    QStringLiteral("Иван"), QStringLiteral("Георги"), QStringLiteral("Димитър"), QStringLiteral("Петър"),
    QStringLiteral("Николай"), QStringLiteral("Христо"), QStringLiteral("Стоян"), QStringLiteral("Тодор"),
    QStringLiteral("Атанас"), QStringLiteral("Васил"), QStringLiteral("Йордан"), QStringLiteral("Александър"),
    QStringLiteral("Красимир"), QStringLiteral("Стефан"), QStringLiteral("Пламен"), QStringLiteral("Драгомир"),
    QStringLiteral("Борислав"), QStringLiteral("Валентин"), QStringLiteral("Емил"), QStringLiteral("Живко"),
    QStringLiteral("Здравко"), QStringLiteral("Илиян"), QStringLiteral("Калин"), QStringLiteral("Любомир"),
    QStringLiteral("Мартин"), QStringLiteral("Милен"), QStringLiteral("Никола"), QStringLiteral("Огнян"),
    QStringLiteral("Пенчо"), QStringLiteral("Радослав"), QStringLiteral("Румен"), QStringLiteral("Светослав"),
    QStringLiteral("Симеон"), QStringLiteral("Траян"), QStringLiteral("Цветан"), QStringLiteral("Янко"),
    QStringLiteral("Ангел"), QStringLiteral("Благой"), QStringLiteral("Веселин"), QStringLiteral("Григор"),
    QStringLiteral("Данаил"), QStringLiteral("Евгени"), QStringLiteral("Кирил"), QStringLiteral("Методи"),
    QStringLiteral("Асен"), QStringLiteral("Бойко"), QStringLiteral("Венцислав"), QStringLiteral("Генади"),
    QStringLiteral("Делян"), QStringLiteral("Кристиян"), QStringLiteral("Мирослав"), QStringLiteral("Павел"),
};

// Kept apart from the male names because the caller's choice of sex must agree with the ending of
// the other two names. An entry placed in the wrong list would give a name of mixed gender.
const QStringList kFemaleFirst = {
    QStringLiteral("Мария"), QStringLiteral("Иванка"), QStringLiteral("Елена"), QStringLiteral("Йорданка"),
    QStringLiteral("Пенка"), QStringLiteral("Даниела"), QStringLiteral("Росица"), QStringLiteral("Виолета"),
    QStringLiteral("Цветанка"), QStringLiteral("Снежана"), QStringLiteral("Галина"), QStringLiteral("Надежда"),
    QStringLiteral("Десислава"), QStringLiteral("Гергана"), QStringLiteral("Теодора"), QStringLiteral("Николета"),
    QStringLiteral("Анелия"), QStringLiteral("Антоанета"), QStringLiteral("Валентина"), QStringLiteral("Веселина"),
    QStringLiteral("Габриела"), QStringLiteral("Диана"), QStringLiteral("Евгения"), QStringLiteral("Жана"),
    QStringLiteral("Зорница"), QStringLiteral("Илияна"), QStringLiteral("Катя"), QStringLiteral("Красимира"),
    QStringLiteral("Лилия"), QStringLiteral("Магдалена"), QStringLiteral("Милена"), QStringLiteral("Нели"),
    QStringLiteral("Радка"), QStringLiteral("Светла"), QStringLiteral("Силвия"), QStringLiteral("Стефка"),
    QStringLiteral("Таня"), QStringLiteral("Христина"), QStringLiteral("Юлия"), QStringLiteral("Ани"),
    QStringLiteral("Боряна"), QStringLiteral("Вяра"), QStringLiteral("Дарина"), QStringLiteral("Емилия"),
    QStringLiteral("Камелия"), QStringLiteral("Маргарита"), QStringLiteral("Петя"), QStringLiteral("Румяна"),
};

// Family names in their male form; the female form adds "а".
const QStringList kFamily = {
    QStringLiteral("Иванов"), QStringLiteral("Георгиев"), QStringLiteral("Димитров"), QStringLiteral("Петров"),
    QStringLiteral("Николов"), QStringLiteral("Христов"), QStringLiteral("Стоянов"), QStringLiteral("Тодоров"),
    QStringLiteral("Атанасов"), QStringLiteral("Илиев"), QStringLiteral("Василев"), QStringLiteral("Йорданов"),
    QStringLiteral("Ангелов"), QStringLiteral("Маринов"), QStringLiteral("Колев"), QStringLiteral("Костов"),
    QStringLiteral("Попов"), QStringLiteral("Стефанов"), QStringLiteral("Михайлов"), QStringLiteral("Янков"),
    QStringLiteral("Кръстев"), QStringLiteral("Павлов"), QStringLiteral("Рачев"), QStringLiteral("Денев"),
    QStringLiteral("Добрев"), QStringLiteral("Желязков"), QStringLiteral("Златев"), QStringLiteral("Киров"),
    QStringLiteral("Младенов"), QStringLiteral("Недялков"), QStringLiteral("Пенев"), QStringLiteral("Радев"),
    QStringLiteral("Русев"), QStringLiteral("Славов"), QStringLiteral("Танев"), QStringLiteral("Цонев"),
    QStringLiteral("Чернев"), QStringLiteral("Шопов"), QStringLiteral("Александров"), QStringLiteral("Борисов"),
    QStringLiteral("Вълчев"), QStringLiteral("Гочев"), QStringLiteral("Дончев"), QStringLiteral("Енчев"),
    QStringLiteral("Жеков"), QStringLiteral("Иванчев"), QStringLiteral("Калчев"), QStringLiteral("Лазаров"),
    QStringLiteral("Митев"), QStringLiteral("Найденов"), QStringLiteral("Панайотов"), QStringLiteral("Савов"),
    QStringLiteral("Трифонов"), QStringLiteral("Христозов"), QStringLiteral("Цанков"), QStringLiteral("Янев"),
    QStringLiteral("Асенов"), QStringLiteral("Бончев"), QStringLiteral("Величков"), QStringLiteral("Генчев"),
    QStringLiteral("Драганов"), QStringLiteral("Захариев"), QStringLiteral("Кирилов"), QStringLiteral("Любенов"),
    QStringLiteral("Манолов"), QStringLiteral("Неделчев"), QStringLiteral("Петков"), QStringLiteral("Стойчев"),
    QStringLiteral("Тонев"), QStringLiteral("Филипов"), QStringLiteral("Христев"), QStringLiteral("Якимов"),
};

// Whole names, ready for use. They are not composed from parts because the rule of adding "а" for
// women does not fit names such as "Шмид" or "Йълмаз".
const QStringList kForeignMale = {
    QStringLiteral("Михаил Сергеевич Волков"), QStringLiteral("Андрей Николаевич Смирнов"),
    QStringLiteral("Ханс Мюлер"), QStringLiteral("Мехмет Йълмаз"), QStringLiteral("Джон Смит"),
    QStringLiteral("Томас Шмид"), QStringLiteral("Олег Петренко"), QStringLiteral("Драган Йованович"),
    QStringLiteral("Йоанис Пападопулос"), QStringLiteral("Питер Браун"),
};
// The same for women, with every ending already in its female form. Eight entries against ten for
// men, so an index into one list must not be used for the other.
const QStringList kForeignFemale = {
    QStringLiteral("Наталия Ивановна Кузнецова"), QStringLiteral("Олга Сергеевна Попова"),
    QStringLiteral("Анна Шулц"), QStringLiteral("Айше Демир"), QStringLiteral("Сара Джонсън"),
    QStringLiteral("Ирина Коваленко"), QStringLiteral("Милица Петрович"), QStringLiteral("Мария Георгиу"),
};

// The first part of a company's name, which must also make sense alone, since a good part of the
// firms get no second word. An entry may itself be two words, so a name cannot be split back into
// its parts at the first space.
const QStringList kFirmWords = {
    QStringLiteral("Бриз"), QStringLiteral("Вектор"), QStringLiteral("Черноморие"), QStringLiteral("Аргус"),
    QStringLiteral("Делта"), QStringLiteral("Хоризонт"), QStringLiteral("Елит"), QStringLiteral("Импулс"),
    QStringLiteral("Меркурий"), QStringLiteral("Олимп"), QStringLiteral("Пирин"), QStringLiteral("Родопи"),
    QStringLiteral("Странджа"), QStringLiteral("Тракия"), QStringLiteral("Фортуна"), QStringLiteral("Галакси"),
    QStringLiteral("Дионис"), QStringLiteral("Евростар"), QStringLiteral("Зора"), QStringLiteral("Калиакра"),
    QStringLiteral("Лотос"), QStringLiteral("Морска звезда"), QStringLiteral("Нептун"), QStringLiteral("Одесос"),
    QStringLiteral("Приморие"), QStringLiteral("Ропотамо"), QStringLiteral("Слънчев бряг"), QStringLiteral("Траки"),
    QStringLiteral("Униленд"), QStringLiteral("Феникс"), QStringLiteral("Хемус"), QStringLiteral("Чайка"),
    QStringLiteral("Балкан"), QStringLiteral("Витоша"), QStringLiteral("Дунав"), QStringLiteral("Агро"),
    QStringLiteral("Златни пясъци"), QStringLiteral("Корали"), QStringLiteral("Мидена"), QStringLiteral("Ален мак"),
};
// The optional second word. With 40 first words and 16 of these there are 40 + 640 = 680 different
// names before the legal form, so a large data set is bound to hold firms of the same name.
const QStringList kFirmTails = {
    QStringLiteral("Трейд"), QStringLiteral("Груп"), QStringLiteral("Инвест"), QStringLiteral("Холидейс"),
    QStringLiteral("Консулт"), QStringLiteral("Тур"), QStringLiteral("Маркет"), QStringLiteral("БГ"),
    QStringLiteral("2000"), QStringLiteral("91"), QStringLiteral("Компани"), QStringLiteral("Сервиз"),
    QStringLiteral("Хотелс"), QStringLiteral("Фуудс"), QStringLiteral("Естейт"), QStringLiteral("Ко"),
};
// Used only for sole traders, after the dash. They are not tied to the first name drawn, so the
// two need not match.
const QStringList kNicknames = {
    QStringLiteral("Ники"), QStringLiteral("Гого"), QStringLiteral("Мими"), QStringLiteral("Тони"),
    QStringLiteral("Вали"), QStringLiteral("Краси"), QStringLiteral("Пепи"), QStringLiteral("Стефи"),
    QStringLiteral("Дари"), QStringLiteral("Бобо"), QStringLiteral("Ели"), QStringLiteral("Ива"),
};

// Names for the sign over the door, without quotes, which objectName() adds. Some also occur
// elsewhere, such as "Ален мак" among the firm words and "Шипка" among the streets; nothing links
// them.
const QStringList kPlaceNames = {
    QStringLiteral("Морско конче"), QStringLiteral("Старата лоза"), QStringLiteral("При Митко"),
    QStringLiteral("Фламинго"), QStringLiteral("Синя лагуна"), QStringLiteral("Акация"), QStringLiteral("Ален мак"),
    QStringLiteral("Делфин"), QStringLiteral("Морска сирена"), QStringLiteral("Котва"), QStringLiteral("Фар"),
    QStringLiteral("Под липите"), QStringLiteral("Стария чинар"), QStringLiteral("Златна рибка"),
    QStringLiteral("Бялата къща"), QStringLiteral("Хармония"), QStringLiteral("Ирис"), QStringLiteral("Славейков"),
    QStringLiteral("Бохема"), QStringLiteral("Шипка"), QStringLiteral("Калина"), QStringLiteral("Средец"),
    QStringLiteral("Диана"), QStringLiteral("Лазур"), QStringLiteral("Мираж"), QStringLiteral("Оазис"),
    QStringLiteral("Панорама"), QStringLiteral("Ривиера"), QStringLiteral("Сезони"), QStringLiteral("Тримата братя"),
    QStringLiteral("Чучура"), QStringLiteral("Бъчвата"), QStringLiteral("Гларус"), QStringLiteral("Дюните"),
    QStringLiteral("Кестена"), QStringLiteral("Моряшко"), QStringLiteral("Пристан"), QStringLiteral("Рибарска хижа"),
};

} // namespace

// Puts together first name, father's name and family name, in that order, which is also the order
// of the draws. Names may repeat: the men's lists allow 52 × 72 × 72 = 269568 combinations, but
// nothing remembers those already given. Whoever needs to tell people apart must use an
// identifier.
QString personName(RandomSource &rng, bool female)
{
    const QString first = rng.pick(female ? kFemaleFirst : kMaleFirst);
    // Both come from the family names, since a Bulgarian father's name mostly has the same -ов or
    // -ев ending. The draws are independent, so the two may be equal.
    QString father = rng.pick(kFamily);
    QString family = rng.pick(kFamily);
    // Works because every entry of kFamily ends in -ов or -ев: "Иванов" becomes "Иванова". A name
    // such as one ending in -ски would need another rule, so it cannot simply be added to the
    // list. The letter is the Cyrillic "а", not the Latin one that looks the same; with the Latin
    // one a search for the name would fail.
    if (female) {
        father += QChar(u'а');
        family += QChar(u'а');
    }
    return first + QLatin1Char(' ') + father + QLatin1Char(' ') + family;
}

// One draw, where personName() takes three. With ten men's and eight women's names, repeats are
// common in a data set of any size.
QString foreignName(RandomSource &rng, bool female)
{
    return rng.pick(female ? kForeignFemale : kForeignMale);
}

// Two patterns that put the legal form at different ends. A sole trader is the form, a person's
// name and a nickname after a dash; any other firm is a word, perhaps a second one, and the form
// last, as in "Бриз Трейд ООД".
QString firmName(RandomSource &rng, const QString &legalForm)
{
    // Compared exactly, in Cyrillic capitals. The form written in another way would fall through
    // to the company pattern and end up at the back of the name.
    if (legalForm == QStringLiteral("ЕТ")) {
        // Four sole traders in ten are women. The sex is drawn first because it decides both the
        // list of first names and the ending of the family name.
        const bool female = rng.chance(0.4);
        const QString first = rng.pick(female ? kFemaleFirst : kMaleFirst);
        QString family = rng.pick(kFamily);
        if (female)
            family += QChar(u'а');
        // The three-argument arg() fills all places in one pass, so a percent sign in one of the
        // parts could not be taken for a place marker.
        return QStringLiteral("ЕТ %1 %2 - %3").arg(first, family, rng.pick(kNicknames));
    }
    QString name = rng.pick(kFirmWords);
    // Six firms in ten get a second word. The chance is drawn for each company, but the word
    // itself only when it is used, so the number of draws differs from firm to firm.
    if (rng.chance(0.6))
        name += QLatin1Char(' ') + rng.pick(kFirmTails);
    // An empty form gives the bare name without a trailing space.
    return legalForm.isEmpty() ? name : name + QLatin1Char(' ') + legalForm;
}

// The list is made once, on the first call, and every later call returns the same one. Callers may
// keep references to its entries, as objectName() takes one.
const QList<ObjectKind> &objectKinds()
{
    // The values go to the fields of ObjectKind by position, so a field added or moved there must
    // be followed in every row. The words in the inner braces are the ones objectName() draws
    // from, and each row needs at least one. They need not be unique: "Хотел" stands under both
    // "Хотел" and "Семеен хотел", so an object's kind cannot be told from its name.
    static const QList<ObjectKind> kinds = {
        {QStringLiteral("Ресторант"), {QStringLiteral("Ресторант")}, QStringLiteral("Ресторантьорство, топла и студена кухня"), 80, 220},
        {QStringLiteral("Кафе-сладкарница"), {QStringLiteral("Кафе-сладкарница"), QStringLiteral("Сладкарница")}, QStringLiteral("Кафе, сладкиши, безалкохолни напитки"), 40, 90},
        {QStringLiteral("Бар"), {QStringLiteral("Бар"), QStringLiteral("Коктейл бар")}, QStringLiteral("Алкохолни и безалкохолни напитки"), 35, 70},
        {QStringLiteral("Механа"), {QStringLiteral("Механа"), QStringLiteral("Таверна")}, QStringLiteral("Национална кухня, напитки"), 60, 160},
        {QStringLiteral("Бистро"), {QStringLiteral("Бистро")}, QStringLiteral("Закуски, топли ястия"), 25, 60},
        {QStringLiteral("Заведение за бързо обслужване"), {QStringLiteral("Бърза закуска"), QStringLiteral("Дюнер")}, QStringLiteral("Закуски и напитки за консумация на място и за вкъщи"), 15, 40},
        {QStringLiteral("Пицария"), {QStringLiteral("Пицария")}, QStringLiteral("Пици, паста, напитки"), 50, 120},
        {QStringLiteral("Хотел"), {QStringLiteral("Хотел")}, QStringLiteral("Хотелиерство, нощувки и закуски"), 120, 1800},
        {QStringLiteral("Семеен хотел"), {QStringLiteral("Семеен хотел"), QStringLiteral("Хотел")}, QStringLiteral("Нощувки"), 24, 400},
        {QStringLiteral("Къща за гости"), {QStringLiteral("Къща за гости")}, QStringLiteral("Нощувки в стаи за гости"), 10, 180},
        {QStringLiteral("Хранителен магазин"), {QStringLiteral("Магазин"), QStringLiteral("Минимаркет")}, QStringLiteral("Хранителни стоки, напитки, цигари"), 2, 110},
        {QStringLiteral("Денонощен магазин"), {QStringLiteral("Денонощен магазин")}, QStringLiteral("Хранителни стоки, алкохол, цигари"), 2, 70},
        {QStringLiteral("Павилион"), {QStringLiteral("Павилион"), QStringLiteral("Будка")}, QStringLiteral("Пакетирани стоки, безалкохолни напитки"), 1, 12},
        {QStringLiteral("Дискотека"), {QStringLiteral("Дискотека"), QStringLiteral("Клуб")}, QStringLiteral("Музикално-развлекателна дейност, напитки"), 200, 450},
        {QStringLiteral("Снек-бар"), {QStringLiteral("Снек-бар")}, QStringLiteral("Закуски и напитки"), 20, 45},
        {QStringLiteral("Кафе-аперитив"), {QStringLiteral("Кафе-аперитив"), QStringLiteral("Кафе")}, QStringLiteral("Кафе, алкохолни и безалкохолни напитки"), 30, 65},
    };
    return kinds;
}

// Gives a word of the kind and a name in straight double quotes, such as Механа "Котва". The
// quotes are part of the stored text, so code that puts the name into a quoted format must escape
// them. Two objects may get the same name.
QString objectName(RandomSource &rng, const ObjectKind &kind)
{
    return QStringLiteral("%1 \"%2\"").arg(rng.pick(kind.nameWords), rng.pick(kPlaceNames));
}

// Street type and name are separate fields here, unlike in quarters(), where the type is part of
// the text.
const QList<Street> &streets()
{
    // Built by a lambda called on the spot, so the static list can be filled in loops and still be
    // constant afterwards. Initialization of a local static happens once, also when several
    // threads call at the same time.
    static const QList<Street> list = [] {
        const QString ul = QStringLiteral("ул.");
        const QString bul = QStringLiteral("бул.");
        QList<Street> s;
        // The fifteen boulevards come first and the ordinary streets after them. Each group gets
        // its type from its own loop, so a new name needs only to be put into the right list.
        for (const char *name : {"Владислав Варненчик", "Княз Борис I", "Мария Луиза", "Приморски", "Сливница",
                                 "Христо Ботев", "Цар Освободител", "Осми приморски полк", "Генерал Колев",
                                 "Република", "Васил Левски", "Христо Смирненски", "Ян Палах", "Трети март",
                                 "Цар Симеон I"})
            s.append({bul, QString::fromUtf8(name)});
        // These are plain character strings, read as UTF-8 below, so the source file must stay in
        // that encoding; in any other the names would be stored garbled.
        for (const char *name :
             {"Съборни", "Шипка", "Девня", "Чаталджа", "Драгоман", "Иван Вазов", "Антон Страшимиров", "Генерал Паренсов", "Дрин", "Македония",
              "Мусала", "Охрид", "Преслав", "Райко Жинзифов", "Стефан Караджа", "Хан Аспарух", "Хан Крум",
              "Цар Калоян", "Александър Дякович", "Братя Миладинови", "Васил Друмев", "Габрово", "Гладстон",
              "Гео Милев", "Даме Груев", "Дунав", "Елин Пелин", "Захари Стоянов", "Иван Аксаков",
              "Кавала", "Карамфил", "Козлодуй", "Любен Каравелов", "Марин Дринов", "Момина сълза",
              "Неофит Рилски", "Никола Вапцаров", "Опълченска", "Парижка комуна", "Патриарх Евтимий",
              "Пирин", "Подвис", "Пробуда", "Радко Димитриев", "Раковски", "Роза", "Сан Стефано",
              "Славянска", "Солунска", "Средец", "Струга", "Тича", "Тракия", "Фердинандова",
              "Хаджи Димитър", "Цанко Церковски", "Черни връх", "Шар планина", "Юрий Венелин",
              "Яне Сандански", "Асен Златаров", "Баба Тонка", "Бачо Киро", "Бдин", "Беласица",
              "Бенковски", "Ботьо Петков", "Вардар", "Веслец", "Вишеград", "Волга", "Гурко",
              "Димитър Благоев", "Добруджа", "Дойран", "Жеравна", "Звездица", "Иван Рилски",
              "Капитан Райчо", "Кирил и Методий", "Княз Черказки", "Кракра", "Лозенград",
              "Люляк", "Малко Търново", "Мизия", "Мир", "Морска", "Найден Геров", "Оборище",
              "Петко Каравелов", "Пещера", "Пловдив", "Поп Богомил", "Ралин", "Родопи", "Русе",
              "Сава Раковски", "Свети Климент", "Скопие", "Стара планина", "Тодор Каблешков",
              "Трявна", "Филип Тотю", "Христо Самсаров", "Цар Асен", "Цветна", "Шейново"})
            s.append({ul, QString::fromUtf8(name)});
        return s;
    }();
    return list;
}

// The abbreviations "ж.к." and "кв." are part of each entry, so an address takes it as it is, with
// nothing put before it.
const QStringList &quarters()
{
    static const QStringList list = {
        QStringLiteral("ж.к. Младост"), QStringLiteral("ж.к. Чайка"), QStringLiteral("ж.к. Владислав Варненчик"),
        QStringLiteral("ж.к. Възраждане"), QStringLiteral("ж.к. Трошево"), QStringLiteral("ж.к. Кайсиева градина"),
        QStringLiteral("кв. Аспарухово"), QStringLiteral("кв. Галата"), QStringLiteral("кв. Виница"),
        QStringLiteral("кв. Бриз"), QStringLiteral("ж.к. Изгрев"), QStringLiteral("ж.к. Левски"),
    };
    return list;
}

// A flat list of number and text where the same number on several rows forms a group: 0 has four
// texts, 5 has one. Rows of one number stand together and the numbers rise from 0 to 10.
const QList<QPair<int, QString>> &attachmentKinds()
{
    // The same text may stand under several numbers, as "Удостоверение за актуално състояние" does
    // under 0, 1 and 3. Only the pair identifies a row, so the texts must not be made unique or
    // used as keys by themselves.
    static const QList<QPair<int, QString>> list = {
        {0, QStringLiteral("Документ за собственост или наем на обекта")},
        {0, QStringLiteral("Удостоверение за актуално състояние")},
        {0, QStringLiteral("Справка за обекта по образец")},
        {0, QStringLiteral("Документ за платена такса")},
        {1, QStringLiteral("Удостоверение за актуално състояние")},
        {1, QStringLiteral("Удостоверение за регистрация по ЗДДС")},
        {1, QStringLiteral("Документ за собственост или наем на обекта")},
        {1, QStringLiteral("Удостоверение за регистрация на обекта от РЗИ")},
        {2, QStringLiteral("Съгласие на живущите в сградата")},
        {2, QStringLiteral("Протокол от измерване на шума")},
        {2, QStringLiteral("Документ за собственост или наем на обекта")},
        {3, QStringLiteral("Удостоверение за актуално състояние")},
        {3, QStringLiteral("Удостоверение за регистрация на обекта от РЗИ")},
        {3, QStringLiteral("Разрешение за ползване на сградата")},
        {4, QStringLiteral("Удостоверение за регистрация по ЗДДС")},
        {4, QStringLiteral("Удостоверение за регистрация на обекта от РЗИ")},
        {5, QStringLiteral("Декларация за изгубен или унищожен документ")},
        {6, QStringLiteral("Оригинал на издадения документ")},
        {7, QStringLiteral("Документ за собственост или наем на обекта")},
        {8, QStringLiteral("Справка за обекта по образец")},
        {8, QStringLiteral("Снимки на обекта")},
        {9, QStringLiteral("Съгласие на живущите в сградата")},
        {10, QStringLiteral("Документ за собственост или наем на обекта")},
        {10, QStringLiteral("Разрешение за поставяне на временен обект")},
    };
    return list;
}

// Texts only, with no amounts; a caller has to get the sum of a fee elsewhere.
const QStringList &feeNames()
{
    static const QStringList list = {
        QStringLiteral("Такса за разглеждане на документи"), QStringLiteral("Такса за категоризация"),
        QStringLiteral("Такса за издаване на разрешение"), QStringLiteral("Административна такса"),
        QStringLiteral("Такса за удължено работно време"), QStringLiteral("Такса за издаване на удостоверение"),
    };
    return list;
}

// Reasons for a letter to an applicant, each written to stand as a complete note, so none needs
// words from the caller around it.
const QStringList &letterNotes()
{
    static const QStringList list = {
        QStringLiteral("Липсващи документи към заявлението"), QStringLiteral("Непълни данни за обекта"),
        QStringLiteral("Отстраняване на нередовности"), QStringLiteral("Покана за оглед на обекта"),
        QStringLiteral("Несъответствие в данните на търговеца"), QStringLiteral("Неплатена такса"),
    };
    return list;
}

// The temporary closing stands first, and DocumentsWriter gives a first and a last day to the
// plan's kind 1 alone. It also expects ids for the kinds 1 to 5, as many as there are entries
// here, so check both before adding or moving one.
const QStringList &sanctionKinds()
{
    static const QStringList list = {
        QStringLiteral("Заповед за временно затваряне на обект"),
        QStringLiteral("Заповед за отнемане на издаден документ"),
        QStringLiteral("Акт за установяване на административно нарушение"),
        QStringLiteral("Наказателно постановление"),
        QStringLiteral("Писмено предупреждение"),
    };
    return list;
}

// DocumentsWriter draws one of these for each sanction whatever its kind, so the wording has to
// suit all of them. It keeps at most 80 characters; every entry is shorter now, but a longer one
// would be cut without notice.
const QStringList &sanctionComments()
{
    static const QStringList list = {
        QStringLiteral("Работа извън разрешеното работно време"), QStringLiteral("Продажба на алкохол на непълнолетни"),
        QStringLiteral("Нарушаване на обществения ред и спокойствие"), QStringLiteral("Липса на ценоразпис"),
        QStringLiteral("Неплатена годишна такса"), QStringLiteral("Работа без издадено удостоверение"),
        QStringLiteral("Нарушение на хигиенните изисквания"),
    };
    return list;
}

// The last entry is a null string, so a caller must be ready for an application without a note.
const QStringList &requestNotes()
{
    static const QStringList list = {
        QStringLiteral("Подадено лично"), QStringLiteral("Подадено чрез пълномощник"),
        QStringLiteral("Подадено по пощата"), QStringLiteral("Подадено по електронен път"),
        QStringLiteral("Спешно"), QString(),
    };
    return list;
}

} // namespace namebook
