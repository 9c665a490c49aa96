/*
  Integrity kept by the database itself, not only by the program: a counter moved
  back, a second station or a tool working beside the program cannot give a document
  number twice or leave a row pointing at nothing.

  Foreign keys follow the deletes the program makes: DELREQUEST removes a request's
  attachments, fees and letters first; DELETEDOCS removes a document's objects, annual
  sums, sanctions and scanned pages first, clears the requests that name it, and refuses
  while payments exist; an operator goes with his
  managers; an object is deleted only when no document and no link of a document names it,
  and goes with its owner links (and the owner records made for it that nothing else
  names, with their representatives).
  On an older database the upgrade adds each key the rows satisfy and lists the rows
  that stop the others; it never deletes data.
*/

/* The year a document's number counts in: its year for a kind numbered anew each year,
   0 for a kind numbered continuously, so that the unique key below refuses a number
   given twice in any year of such a kind. Kept by the database, whoever writes the row. */
SET TERM ^ ;
CREATE TRIGGER DOCS_BIU_NUMYEAR FOR DOCS ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
  /* A number keeps the year it was given in when its kind's numbering changes later. */
  IF (INSERTING OR NEW.NUMYEAR IS NULL OR NEW.KINDDOC IS DISTINCT FROM OLD.KINDDOC
      OR NEW.NY IS DISTINCT FROM OLD.NY) THEN
  BEGIN
    IF (COALESCE((SELECT ISCONTINUOUS FROM KINDDOC WHERE ID = NEW.KINDDOC), 0) = 1) THEN
      NEW.NUMYEAR = 0;
    ELSE
      NEW.NUMYEAR = NEW.NY;
  END
END^
SET TERM ; ^

/* Documents stored before the column existed get it through the trigger. */
UPDATE DOCS SET NY = NY WHERE NUMYEAR IS NULL;

/* The issue date as a date, made from its "dd.mm.yyyy" text when the row is written
   (NULL for a text that is no real date): the lists read it instead of converting the
   text of every row they show. Kept by the database, whoever writes the row. */
SET TERM ^ ;
CREATE TRIGGER DOCS_BIU_DOCDATE FOR DOCS ACTIVE BEFORE INSERT OR UPDATE POSITION 2
AS
BEGIN
  NEW.KV_DOCDATE_D = KV_TEXT_TO_DATE(NEW.DOCDATE);
END^
SET TERM ; ^

/* Documents stored before the column existed get it through the trigger. */
UPDATE DOCS SET DOCDATE = DOCDATE WHERE KV_DOCDATE_D IS NULL AND DOCDATE IS NOT NULL;

/* The verification code printed on a document is its public identity: once given it never
   changes, whoever writes the row (the program gives it at the issue, the upgrade to the
   documents issued before). */
SET TERM ^ ;
CREATE TRIGGER DOCS_BU_VERIFYCODE FOR DOCS ACTIVE BEFORE UPDATE POSITION 3
AS
BEGIN
  IF (OLD.KV_VERIFYCODE IS NOT NULL AND NEW.KV_VERIFYCODE IS DISTINCT FROM OLD.KV_VERIFYCODE) THEN
    EXCEPTION KV_E_VERIFY_CODE_FIXED;
END^
SET TERM ; ^

/* One outgoing number per kind of document and numbering year: the number as issued
   (DOCNUM), which is what the clerk sees and the issue checks; "A-7" and "B-7", or two
   numbers without digits, are different numbers. */
CREATE UNIQUE INDEX UX_DOCS_KIND_YEAR_DOCNUM ON DOCS (KINDDOC, NUMYEAR, DOCNUM);
/* One document per verification code: a paper checked in the public register is never
   taken for another. */
CREATE UNIQUE INDEX UX_DOCS_VERIFYCODE ON DOCS (KV_VERIFYCODE);
/* One incoming number per day. */
CREATE UNIQUE INDEX UX_REQUEST_NUMBER_DATE ON REQUEST (R_IN, R_DATE);
/* One annual sum due per document and year: the payments of a year belong to the
   document and year, so a second sum for the same year would count them twice. */
CREATE UNIQUE INDEX UX_DUTIES_DOCID_NY ON DUTIES (DOCID, NY);
/* One default annual fee per kind of document and new year: the closing creates the year's
   sums from it, so a second row would make the sums of the kind depend on which one is read. */
CREATE UNIQUE INDEX UX_DEFYTAX_KINDDOCID_NY ON DEFYTAX (KINDDOCID, NY);

ALTER TABLE ATTACHEDDOCS ADD CONSTRAINT FK_ATTACHEDDOCS_REQUEST FOREIGN KEY (RUNIQ) REFERENCES REQUEST (RUNIQ);
ALTER TABLE ATTACHEDTAXES ADD CONSTRAINT FK_ATTACHEDTAXES_REQUEST FOREIGN KEY (RUNIQ) REFERENCES REQUEST (RUNIQ);
ALTER TABLE SENTMAILS ADD CONSTRAINT FK_SENTMAILS_REQUEST FOREIGN KEY (RUNIQ) REFERENCES REQUEST (RUNIQ);
ALTER TABLE DOCS ADD CONSTRAINT FK_DOCS_KINDDOC FOREIGN KEY (KINDDOC) REFERENCES KINDDOC (ID);
ALTER TABLE DOCS ADD CONSTRAINT FK_DOCS_MOBJ FOREIGN KEY (MOBJ_ID) REFERENCES MOBJ (ID);
ALTER TABLE DOCOBJ ADD CONSTRAINT FK_DOCOBJ_DOCS FOREIGN KEY (DOCID) REFERENCES DOCS (ID);
ALTER TABLE DOCOBJ ADD CONSTRAINT FK_DOCOBJ_MOBJ FOREIGN KEY (MOBJID) REFERENCES MOBJ (ID);
ALTER TABLE DUTIES ADD CONSTRAINT FK_DUTIES_DOCS FOREIGN KEY (DOCID) REFERENCES DOCS (ID);
ALTER TABLE PAIMENTS ADD CONSTRAINT FK_PAIMENTS_DOCS FOREIGN KEY (DOCID) REFERENCES DOCS (ID);
ALTER TABLE SANCTION ADD CONSTRAINT FK_SANCTION_DOCS FOREIGN KEY (DOC_ID) REFERENCES DOCS (ID);
ALTER TABLE MANAGER ADD CONSTRAINT FK_MANAGER_OMANAGERS FOREIGN KEY (OMANAGERS_ID) REFERENCES OMANAGERS (ID);
ALTER TABLE OBJOWNERS ADD CONSTRAINT FK_OBJOWNERS_MOBJ FOREIGN KEY (MOBJID) REFERENCES MOBJ (ID);
ALTER TABLE OBJOWNERS ADD CONSTRAINT FK_OBJOWNERS_OOWNERS FOREIGN KEY (OOWNERSID) REFERENCES OOWNERS (ID);
ALTER TABLE OREG ADD CONSTRAINT FK_OREG_OOWNERS FOREIGN KEY (OWNERS_ID) REFERENCES OOWNERS (ID);

/* A request's document and object: "none" is NULL, never 0 (older databases kept 0), so that
   a key can check the others. The issued document of a request is cleared by DELETEDOCS
   before the document goes; an object is deleted only while no waiting request names it,
   and a decided request then keeps its record without the object. */
UPDATE REQUEST SET DOCID = NULL WHERE DOCID = 0;
UPDATE REQUEST SET MOBJ_ID = NULL WHERE MOBJ_ID = 0;
ALTER TABLE REQUEST ADD CONSTRAINT FK_REQUEST_DOCS FOREIGN KEY (DOCID) REFERENCES DOCS (ID);
ALTER TABLE REQUEST ADD CONSTRAINT FK_REQUEST_MOBJ FOREIGN KEY (MOBJ_ID) REFERENCES MOBJ (ID) ON DELETE SET NULL;
/* The scanned pages of an issued document; DELETEDOCS removes them with it. */
ALTER TABLE SCANNEDIMG ADD CONSTRAINT FK_SCANNEDIMG_DOCS FOREIGN KEY (MOBJID) REFERENCES DOCS (ID);
