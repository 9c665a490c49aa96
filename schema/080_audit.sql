/*
  Koventa database: the record of who changed what. Every insert, update and delete of the
  register's tables is written here by the database itself (the triggers KVA_<table>, made
  by the program from one declaration, audit_trail.cpp), so no program path and no tool can
  leave it out; so are the attachments, and the program's own events (logins, refused
  logins, the year's closing, backups and restores). No role may change or delete an entry:
  only KV_AUDIT_PURGE removes the entries older than a day its caller chooses, and records
  that it did.

  CHANGES of a row's entry holds each changed column as NAME=<old><new>, every value written
  as <length>:<text>, or "-" for NULL; a column whose values are not kept (the password hash,
  an image) is written NAME=**. An event's CHANGES is its description as text. A text longer
  than CHANGES holds is kept in CHANGES_LONG instead (CHANGES is then NULL).

  PARENT_TABLE and PARENT_KEY name the record whose history the entry belongs to: the row
  itself, or the record it belongs to (an application's fee, a document's payment). The
  entry is written with every clerk's change, so it costs as few pages as it can: one index
  for the histories, one unique descending index of the entries in the order they were
  written, which a search of a period narrows by halving (the times follow the numbers) and
  which lists the newest first (version 12).
*/

CREATE EXCEPTION KV_E_AUDIT_READ_ONLY 'Журналът на промените не може да се променя';
CREATE EXCEPTION KV_E_AUDIT_EVENT 'Това събитие се записва само от базата данни';

CREATE TABLE KV_AUDIT (
  ID           INTEGER NOT NULL,
  AT_TIME      DATE NOT NULL,
  PROGRAM_USER VARCHAR(31),
  DB_USER      VARCHAR(31),
  STATION      VARCHAR(80),
  ADDRESS      VARCHAR(60),
  APPLICATION  VARCHAR(80),
  ACTION       VARCHAR(16) NOT NULL,
  TABLE_NAME   VARCHAR(31),
  RECORD_KEY   VARCHAR(40),
  PARENT_TABLE VARCHAR(31),
  PARENT_KEY   VARCHAR(40),
  CHANGES      VARCHAR(8000),
  CHANGES_LONG BLOB SUB_TYPE TEXT
);
CREATE GENERATOR GEN_KV_AUDIT_ID;
CREATE UNIQUE DESCENDING INDEX IX_KV_AUDIT_ID ON KV_AUDIT (ID);
CREATE INDEX IX_KV_AUDIT_PARENT ON KV_AUDIT (PARENT_TABLE, PARENT_KEY);

COMMIT;

SET TERM ^ ;

/* One entry, with who and where: the program's user as the program named him at login
   (else the database's user), the database's user as the server authenticated him, the
   station, its address and the program. Only the triggers and the procedures below may
   call it. */
CREATE PROCEDURE KV_AUDIT_WRITE (ACTION VARCHAR(16), TABLE_NAME VARCHAR(31), RECORD_KEY VARCHAR(40),
                                 PARENT_TABLE VARCHAR(31), PARENT_KEY VARCHAR(40), CHANGES VARCHAR(32000))
AS
  DECLARE PROGRAM_USER VARCHAR(31);
  DECLARE STATION VARCHAR(80);
  DECLARE ADDRESS VARCHAR(60);
  DECLARE APPLICATION VARCHAR(80);
BEGIN
  /* Whatever a client put into its context, or its library sent, never stops its write:
     a value that is no text of this database's character set is left out. */
  BEGIN
    PROGRAM_USER = LEFT(CAST(RDB$GET_CONTEXT('USER_SESSION', 'KV_USER') AS VARCHAR(255) CHARACTER SET WIN1251), 31);
    WHEN ANY DO PROGRAM_USER = NULL;
  END
  IF (PROGRAM_USER IS NULL) THEN
    PROGRAM_USER = LEFT(CURRENT_USER, 31);
  BEGIN
    STATION = LEFT(CAST(COALESCE(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST'), RDB$GET_CONTEXT('USER_SESSION', 'KV_STATION'))
                        AS VARCHAR(255) CHARACTER SET WIN1251), 80);
    WHEN ANY DO STATION = NULL;
  END
  BEGIN
    ADDRESS = LEFT(CAST(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS') AS VARCHAR(255) CHARACTER SET WIN1251), 60);
    WHEN ANY DO ADDRESS = NULL;
  END
  BEGIN
    APPLICATION = RIGHT(CAST(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_PROCESS') AS VARCHAR(255) CHARACTER SET WIN1251), 80);
    WHEN ANY DO APPLICATION = NULL;
  END
  /* A row of a table without a record above it is its own record. */
  IF (PARENT_TABLE IS NULL AND TABLE_NAME IS NOT NULL) THEN
  BEGIN
    PARENT_TABLE = TABLE_NAME;
    PARENT_KEY = RECORD_KEY;
  END
  INSERT INTO KV_AUDIT (ID, AT_TIME, PROGRAM_USER, DB_USER, STATION, ADDRESS, APPLICATION, ACTION,
                        TABLE_NAME, RECORD_KEY, PARENT_TABLE, PARENT_KEY, CHANGES, CHANGES_LONG)
  VALUES (GEN_ID(GEN_KV_AUDIT_ID, 1), CAST('NOW' AS DATE), :PROGRAM_USER, LEFT(CURRENT_USER, 31), :STATION,
          :ADDRESS, :APPLICATION, :ACTION, :TABLE_NAME, LEFT(:RECORD_KEY, 40), :PARENT_TABLE, LEFT(:PARENT_KEY, 40),
          IIF(CHAR_LENGTH(:CHANGES) <= 8000, :CHANGES, NULL), IIF(CHAR_LENGTH(:CHANGES) > 8000, :CHANGES, NULL));
END^

/* An event of the program: LOGIN, LOGIN_REFUSED, CLOSING, BACKUP, RESTORE, BACKUP_CHECK.
   What the database records itself (the changes of rows, attachments, purges) cannot be
   written through here. */
CREATE PROCEDURE KV_AUDIT_EVENT (ACTION VARCHAR(16), SUBJECT VARCHAR(40), DETAILS VARCHAR(4000))
AS
BEGIN
  IF (ACTION IS NULL OR ACTION IN ('INSERT', 'UPDATE', 'DELETE', 'CONNECT', 'PURGE')) THEN
    EXCEPTION KV_E_AUDIT_EVENT;
  EXECUTE PROCEDURE KV_AUDIT_WRITE(:ACTION, NULL, :SUBJECT, NULL, NULL, :DETAILS);
END^

/* Removes the entries older than the given day (the record of earlier purges stays) and
   records how many went, who removed them and before which day. */
CREATE PROCEDURE KV_AUDIT_PURGE (BEFORE_DAY DATE)
RETURNS (REMOVED INTEGER)
AS
  DECLARE SET_ INTEGER;
BEGIN
  IF (BEFORE_DAY IS NULL) THEN
    EXCEPTION KV_E_AUDIT_READ_ONLY;
  SET_ = RDB$SET_CONTEXT('USER_TRANSACTION', 'KV_AUDIT_PURGE', '1');
  DELETE FROM KV_AUDIT WHERE AT_TIME < :BEFORE_DAY AND ACTION <> 'PURGE';
  REMOVED = ROW_COUNT;
  SET_ = RDB$SET_CONTEXT('USER_TRANSACTION', 'KV_AUDIT_PURGE', NULL);
  EXECUTE PROCEDURE KV_AUDIT_WRITE('PURGE', NULL, LEFT(CAST(:BEFORE_DAY AS VARCHAR(30)), 10), NULL, NULL,
                                   'Премахнати записи: ' || :REMOVED);
END^

/* Nobody changes an entry; only the purge removes one. */
CREATE TRIGGER KV_AUDIT_BU FOR KV_AUDIT ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  EXCEPTION KV_E_AUDIT_READ_ONLY;
END^

CREATE TRIGGER KV_AUDIT_BD FOR KV_AUDIT ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'KV_AUDIT_PURGE') IS DISTINCT FROM '1') THEN
    EXCEPTION KV_E_AUDIT_READ_ONLY;
END^

/* Every attachment but the public register's reader, whatever program made it. An entry
   that cannot be written never stops the attachment. */
CREATE TRIGGER KV_AUDIT_CONNECT ACTIVE ON CONNECT POSITION 0
AS
BEGIN
  IF (CURRENT_ROLE IS DISTINCT FROM 'KV_WEB_READER') THEN
    EXECUTE PROCEDURE KV_AUDIT_WRITE('CONNECT', NULL, NULL, NULL, NULL, CURRENT_ROLE);
  WHEN ANY DO
  BEGIN
  END
END^

SET TERM ; ^
