/*
  Koventa database: the published part of the register, read by the public web
  service (koventa-web) under the role KV_WEB_READER. The role may select these
  views and nothing else, so whatever a web user does, no other column can leave
  the municipality: no EGN, no address, phone or e-mail of a person, no notes,
  payments or scanned images.
*/

/* The documents in force today: status 0 and, for a document with a term, the term
   not passed. RDOCDATE_ORDER ("yyyymmdd" of the issue date's text) orders the list newest
   first without calling KV_TEXT_TO_DATE for every row; RDOCDATE_D is for the period filters.
   The operator's BULSTAT is shown only for a trader (kind 1); a person's
   identifier never is. The object is the site where the activity is carried out. */
CREATE VIEW KV_WEB_DOCS (RID, RKINDDOC, RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCDATE_D, RDOCDATE_ORDER, RDOCTODATE,
                         RHASSROK, ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME,
                         RSTREETNAME, RADDR_NUM) AS
SELECT D.ID, D.KINDDOC, K.NAME, D.DOCNUM, D.DOCDATE, D.KV_DOCDATE_D,
       SUBSTRING(D.DOCDATE FROM 7 FOR 4) || SUBSTRING(D.DOCDATE FROM 4 FOR 2) || SUBSTRING(D.DOCDATE FROM 1 FOR 2),
       D.DOCTODATE,
       COALESCE(D.HASSROK, 0),
       O.ONAME, CASE WHEN O.KINDCUST = 1 THEN O.OBULSTAT END, V.NAME, M.NAME, E.NASMEALLNAME,
       S.STREETALLNAME, M.ADDR_NUM
FROM DOCS D
LEFT JOIN KINDDOC K ON K.ID = D.KINDDOC
LEFT JOIN OMANAGERS O ON O.ID = D.OMANAGERS
LEFT JOIN MOBJ M ON M.ID = D.MOBJ_ID
LEFT JOIN OBJVID V ON V.ID = M.VID
LEFT JOIN EKNM E ON E.NASMECODE = M.NASMECODE
LEFT JOIN STREETS S ON S.ID = M.ADDR_STREATCODE
WHERE D.DOCSTATUS = 0
  AND (COALESCE(D.HASSROK, 0) = 0 OR D.DOCTODATE IS NULL OR D.DOCTODATE >= CAST('TODAY' AS DATE));

/* The kinds of documents, for the search's list. */
CREATE VIEW KV_WEB_KINDS (RID, RNAME) AS
SELECT K.ID, K.NAME
FROM KINDDOC K
WHERE K.ID >= 0;

/* The administrator's switch of the public register (1: published). */
CREATE VIEW KV_WEB_SWITCH (RHASWEB) AS
SELECT COALESCE(P.HASWEB, 0)
FROM PROPS P
WHERE P.ID = 0;

CREATE ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_DOCS TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_KINDS TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_SWITCH TO ROLE KV_WEB_READER;
