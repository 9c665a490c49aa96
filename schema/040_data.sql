/*
  Koventa database: installation data, the rows that no screen creates.
  The first administrator (PASSW) is not here: the command that creates the database
  inserts him with a salted hash of the password it is given.
*/

INSERT INTO KV_SCHEMA_VERSION (VERSION) VALUES (12);

/* ---------------------------------------------------------------- configuration */

INSERT INTO PROPS (ID, HASSCANNEDDOCS, HASREQNEEDED, HASREMOTELOCATIONUSED, HASWEB, HASINTERNALN_IN)
VALUES (0, 0, 1, 0, 0, 1);

INSERT INTO CFG (ID, NYEAR, NAMESINUPPERCASE, LIMIT, ISDDS, DDSRATE)
VALUES (1, EXTRACT(YEAR FROM CAST('NOW' AS DATE)), 0, 0, 0, 0);

INSERT INTO ACCESSLV (CODE, NAME) VALUES (1, 'Оператор');
INSERT INTO ACCESSLV (CODE, NAME) VALUES (2, 'Оператор с право на обработка');
INSERT INTO ACCESSLV (CODE, NAME) VALUES (3, 'Администратор');

/* ---------------------------------------------------------------- regions */

INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('01', 'Благоевград');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('02', 'Бургас');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('03', 'Варна');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('04', 'Велико Търново');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('05', 'Видин');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('06', 'Враца');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('07', 'Габрово');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('08', 'Добрич');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('09', 'Кърджали');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('10', 'Кюстендил');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('11', 'Ловеч');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('12', 'Монтана');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('13', 'Пазарджик');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('14', 'Перник');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('15', 'Плевен');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('16', 'Пловдив');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('17', 'Разград');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('18', 'Русе');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('19', 'Силистра');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('20', 'Сливен');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('21', 'Смолян');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('22', 'София (столица)');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('23', 'София');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('24', 'Стара Загора');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('25', 'Търговище');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('26', 'Хасково');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('27', 'Шумен');
INSERT INTO REGIONS (REGIONCODE, REGIONNAME) VALUES ('28', 'Ямбол');

/* ---------------------------------------------------------------- incoming documents */

/* Kinds 0-4 and 10 are applications for a new document, 5-9 requests about an issued one.
   TEMPLATE_RTF names the print template of the kind (the program picks it by kind). */
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (0, 'Заявление за категоризация на туристически обект', 'zt.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (1, 'Заявление за разрешение за продажба на алкохолни напитки', 'za.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (2, 'Заявление за удължено работно време', 'wt.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (3, 'Заявление за регистрация на търговски обект', 'zto.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (4, 'Заявление за удостоверение за продажба на алкохолни напитки', 'z4.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (5, 'Молба за издаване на дубликат на документ', 'z5.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (6, 'Молба за прекратяване на действието на документ', 'z6.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (7, 'Молба за включване на обект към издадено разрешение', 'z7.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (8, 'Молба за промяна в категоризацията на обект', 'z8.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (9, 'Молба за промяна в разрешение за удължено работно време', 'z9.rtf');
INSERT INTO REQKIND (ID, NAME, TEMPLATE_RTF) VALUES (10, 'Заявление за временно удостоверение за продажба на алкохол', 'zua.rtf');

INSERT INTO REQSTATUS (ID, NAME) VALUES (0, 'Заведено, чака разглеждане');
INSERT INTO REQSTATUS (ID, NAME) VALUES (1, 'Приключено с издаден документ');
INSERT INTO REQSTATUS (ID, NAME) VALUES (2, 'Отказано');
INSERT INTO REQSTATUS (ID, NAME) VALUES (3, 'Оттеглено от заявителя');

/* ---------------------------------------------------------------- issued documents */

/* -1 is the kind that requests without an issued document map to; 0-5 are issued and printed. */
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (-1, 'Без издаване на документ', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (0, 'Удостоверение за категория на туристически обект', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (1, 'Разрешение за продажба на алкохолни напитки', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (2, 'Разрешение за удължено работно време', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (3, 'Удостоверение за регистрация на търговски обект', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (4, 'Удостоверение за продажба на алкохолни напитки', 0, 0, 0, '', 6, '');
INSERT INTO KINDDOC (ID, NAME, NUM, ISCONTINUOUS, HASFORMATEDNUM, PREFIX, LENOFNUM, FILLCHAR)
VALUES (5, 'Временно удостоверение за продажба на алкохол', 0, 0, 0, '', 6, '');

INSERT INTO DOCSTATUS (ID, NAME) VALUES (0, 'Действащ');
INSERT INTO DOCSTATUS (ID, NAME) VALUES (1, 'Прекратен');
INSERT INTO DOCSTATUS (ID, NAME) VALUES (2, 'Отнет');

/* ---------------------------------------------------------------- owners, operators, persons */

INSERT INTO KINDOWNER (ID, NAME) VALUES (0, 'Физическо лице');
INSERT INTO KINDOWNER (ID, NAME) VALUES (1, 'Търговец (фирма)');
INSERT INTO KINDOWNER (ID, NAME) VALUES (2, 'Чуждестранно физическо лице');

/* Row 0 stands for "no kind of trader" (persons), so that person operators join like traders. */
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (0, NULL, 'Физическо лице');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (1, 'ЕТ', 'Едноличен търговец');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (2, 'ООД', 'Дружество с ограничена отговорност');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (3, 'ЕООД', 'Еднолично дружество с огр. отговорност');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (4, 'АД', 'Акционерно дружество');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (5, 'ЕАД', 'Еднолично акционерно дружество');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (6, 'СД', 'Събирателно дружество');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (7, 'КД', 'Командитно дружество');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (8, 'КДА', 'Командитно дружество с акции');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (9, 'К-ВА', 'Кооперация');
INSERT INTO T_RVID (ID, F_INI, NAME) VALUES (10, 'ЮЛНЦ', 'Юридическо лице с нестопанска цел');
/* New kinds take their keys from the generator, above the installed ones. */
SET GENERATOR GEN_T_RVID_ID TO 10;

INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (1, 'Управител');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (2, 'Изпълнителен директор');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (3, 'Собственик');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (4, 'Съдружник');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (5, 'Прокурист');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (6, 'Председател');
INSERT INTO T_PVID (F_PVID, F_NAME) VALUES (7, 'Пълномощник');

/* ---------------------------------------------------------------- sanctions */

/* The kinds of sanction (KINDSANCTION) are a starter list (data/starter/sanction_kinds.csv):
   a new database takes them when the municipality asks for the starter lists. */

INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (1, 'Кмет на общината');
INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (2, 'Общинска администрация');
INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (3, 'Регионална здравна инспекция');
INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (4, 'Национална агенция за приходите');
INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (5, 'Министерство на туризма');
INSERT INTO KINDSANCTIONBY (ID, NAME) VALUES (6, 'Областна дирекция на МВР');

INSERT INTO KINDMAYORACTS (ID, NAME) VALUES (1, 'Заповед на кмета');
INSERT INTO KINDMAYORACTS (ID, NAME) VALUES (2, 'Акт за установяване на административно нарушение');
INSERT INTO KINDMAYORACTS (ID, NAME) VALUES (3, 'Наказателно постановление');
INSERT INTO KINDMAYORACTS (ID, NAME) VALUES (4, 'Предписание');

COMMIT;
