/*
  Koventa database: the roles of the program's access levels. On a server every program
  user is a server login of his own that holds the role of his level and connects with
  it, so the database itself refuses what his level may not do, whatever tool he uses.
  What each role may read, add, change and remove, and what the schema's procedures and
  triggers may use, is granted by the program after these scripts (access_rights.cpp):
  one declaration, applied on every new database and on every upgrade (version 12).
*/

CREATE ROLE KV_LEVEL1;
CREATE ROLE KV_LEVEL2;
CREATE ROLE KV_LEVEL3;

/* The logged-in user's own row, for the login of every level: the users' table itself
   is the administrators' alone. */
CREATE VIEW KV_MY_USER (CODE, NAME, SHORTUNAME, ACCESSLEVEL, LOCKED) AS
SELECT P.CODE, P.NAME, P.SHORTUNAME, P.ACCESSLEVEL, COALESCE(P.KV_LOCKED, 0)
FROM PASSW P
WHERE P.KV_DBUSER = CURRENT_USER;
