/*
  Koventa database: the published part of the register, read by the public web
  service (koventa-web) under the role KV_WEB_READER. The role may select the views
  KV_WEB_DOCS, KV_WEB_KINDS, KV_WEB_SWITCH and KV_WEB_MUNICIPALITY and run
  KV_WEB_VERIFY, and nothing else, so whatever a web user does, no other column can
  leave the municipality: no EGN, no address, phone or e-mail of a person, no natural
  person's name, no notes, payments or scanned images.
*/

/* A name as its initials: "Иван Петров Иванов" -> "И. П. И.". */
SET TERM ^ ;
CREATE FUNCTION KV_INITIALS (PNAME VARCHAR(100))
RETURNS VARCHAR(100)
AS
DECLARE I INTEGER = 1;
DECLARE N INTEGER;
DECLARE C VARCHAR(1);
DECLARE ATSTART SMALLINT = 1;
DECLARE R VARCHAR(100) = '';
BEGIN
  N = COALESCE(CHAR_LENGTH(PNAME), 0);
  WHILE (I <= N) DO
  BEGIN
    C = SUBSTRING(PNAME FROM I FOR 1);
    IF (C = ' ' OR C = '.' OR C = ',') THEN
      ATSTART = 1;
    ELSE IF (ATSTART = 1) THEN
    BEGIN
      IF (R = '') THEN
        R = UPPER(C COLLATE PXW_CYRL) || '.';
      ELSE IF (CHAR_LENGTH(R) < 96) THEN
        R = R || ' ' || UPPER(C COLLATE PXW_CYRL) || '.';
      ATSTART = 0;
    END
    I = I + 1;
  END
  RETURN R;
END^
SET TERM ; ^

/* Every issued document with the columns the register may publish; not granted to the
   role. The operator's name is published only for a trader (kind 1, sole traders among
   them); a natural person (kind 0 or 2, or no kind) is "физическо лице", or his initials
   when the administrator chose so (PROPS.KV_WEBINITIALS = 1): a person's name is personal
   data, and a citizen checking a licence needs the object and the document, not the name.
   The operator's BULSTAT is shown only for a trader; a person's identifier never is.
   The object is the site where the activity is carried out. */
CREATE VIEW KV_WEB_ALLDOCS (RID, RKINDDOC, RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCDATE_D, RDOCSTATUS,
                            RDOCSTATUSNAME, RDOCTODATE, RHASSROK, RVERIFYCODE, ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME,
                            RNASMENAME, RSTREETNAME, RADDR_NUM) AS
SELECT D.ID, D.KINDDOC, K.NAME, D.DOCNUM, D.DOCDATE, D.KV_DOCDATE_D, D.DOCSTATUS, T.NAME, D.DOCTODATE,
       COALESCE(D.HASSROK, 0), D.KV_VERIFYCODE,
       CASE
         WHEN O.ID IS NULL THEN NULL
         WHEN O.KINDCUST = 1 THEN O.ONAME
         WHEN P.KV_WEBINITIALS = 1 AND KV_INITIALS(O.ONAME) <> '' THEN KV_INITIALS(O.ONAME)
         ELSE 'физическо лице'
       END,
       CASE WHEN O.KINDCUST = 1 THEN O.OBULSTAT END, V.NAME, M.NAME, E.NASMEALLNAME,
       S.STREETALLNAME, M.ADDR_NUM
FROM DOCS D
LEFT JOIN PROPS P ON P.ID = 0
LEFT JOIN KINDDOC K ON K.ID = D.KINDDOC
LEFT JOIN DOCSTATUS T ON T.ID = D.DOCSTATUS
LEFT JOIN OMANAGERS O ON O.ID = D.OMANAGERS
LEFT JOIN MOBJ M ON M.ID = D.MOBJ_ID
LEFT JOIN OBJVID V ON V.ID = M.VID
LEFT JOIN EKNM E ON E.NASMECODE = M.NASMECODE
LEFT JOIN STREETS S ON S.ID = M.ADDR_STREATCODE;

/* The documents in force today: status 0 and, for a document with a term, the term
   not passed. RDOCDATE_ORDER ("yyyymmdd" of the issue date's text) orders the list newest
   first without calling KV_TEXT_TO_DATE for every row; RDOCDATE_D is for the period filters.
   The verification codes are not among its columns: a code is known only from its paper. */
CREATE VIEW KV_WEB_DOCS (RID, RKINDDOC, RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCDATE_D, RDOCDATE_ORDER, RDOCTODATE,
                         RHASSROK, ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME,
                         RSTREETNAME, RADDR_NUM) AS
SELECT RID, RKINDDOC, RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCDATE_D,
       SUBSTRING(RDOCDATE FROM 7 FOR 4) || SUBSTRING(RDOCDATE FROM 4 FOR 2) || SUBSTRING(RDOCDATE FROM 1 FOR 2),
       RDOCTODATE, RHASSROK, ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME,
       RSTREETNAME, RADDR_NUM
FROM KV_WEB_ALLDOCS
WHERE RDOCSTATUS = 0
  AND (RHASSROK = 0 OR RDOCTODATE IS NULL OR RDOCTODATE >= CAST('TODAY' AS DATE));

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

/* The municipality as the public page names it: the administration's own data. */
CREATE VIEW KV_WEB_MUNICIPALITY (RNAME, RADDR, RPKOD, RNASMENAME, RTEL) AS
SELECT C.OWNER, C.ADDR, C.PKOD, E.NASMEALLNAME, C.TEL
FROM CFG C
LEFT JOIN EKNM E ON E.NASMECODE = C.NASMECODE;

/* The one document that carries the code, whatever its status or term: the answer to
   "is this paper genuine and in force?". Nothing for a code no document carries. A
   procedure and not a view, so that the role can ask for a code but never list them. */
SET TERM ^ ;
CREATE PROCEDURE KV_WEB_VERIFY (PCODE VARCHAR(16))
RETURNS (RKINDDOCNAME TYPE OF COLUMN KINDDOC.NAME, RDOCNUM TYPE OF COLUMN DOCS.DOCNUM,
         RDOCDATE TYPE OF COLUMN DOCS.DOCDATE, RDOCSTATUS SMALLINT, RDOCSTATUSNAME TYPE OF COLUMN DOCSTATUS.NAME,
         RHASSROK SMALLINT, RDOCTODATE DATE,
         ROPERATORNAME VARCHAR(100), ROPERATORBULSTAT TYPE OF COLUMN OMANAGERS.OBULSTAT,
         ROBJVIDNAME TYPE OF COLUMN OBJVID.NAME, ROBJNAME TYPE OF COLUMN MOBJ.NAME,
         RNASMENAME TYPE OF COLUMN EKNM.NASMEALLNAME, RSTREETNAME TYPE OF COLUMN STREETS.STREETALLNAME,
         RADDR_NUM TYPE OF COLUMN MOBJ.ADDR_NUM, RTODAY DATE)
AS
BEGIN
  RTODAY = CAST('TODAY' AS DATE);
  FOR SELECT RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCSTATUS, RDOCSTATUSNAME, RHASSROK, RDOCTODATE, ROPERATORNAME, ROPERATORBULSTAT,
             ROBJVIDNAME, ROBJNAME, RNASMENAME, RSTREETNAME, RADDR_NUM
      FROM KV_WEB_ALLDOCS
      WHERE RVERIFYCODE = :PCODE
      INTO :RKINDDOCNAME, :RDOCNUM, :RDOCDATE, :RDOCSTATUS, :RDOCSTATUSNAME, :RHASSROK, :RDOCTODATE, :ROPERATORNAME,
           :ROPERATORBULSTAT, :ROBJVIDNAME, :ROBJNAME, :RNASMENAME, :RSTREETNAME, :RADDR_NUM
  DO
    SUSPEND;
END^
SET TERM ; ^

CREATE ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_DOCS TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_KINDS TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_SWITCH TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_MUNICIPALITY TO ROLE KV_WEB_READER;
GRANT SELECT ON KV_WEB_ALLDOCS TO PROCEDURE KV_WEB_VERIFY;
GRANT EXECUTE ON PROCEDURE KV_WEB_VERIFY TO ROLE KV_WEB_READER;
