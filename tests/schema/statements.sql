-- The statements of the parts still to be built, and the searches the forms compose from
-- several clauses, with their parameters written as :name. Every statement written in the
-- program's sources is checked from the sources themselves (test_source_statements.cpp), and
-- the stores' from the stores; the lines below for rooms already built are a second check.
-- A test prepares each one against a fresh database made from schema/*.sql, so that a
-- missing column, a wrong name or a wrong parameter shows at once.
-- Statements the forms build as text from typed values are written here in their bound form
-- (the typed values become parameters); a composed search is written with all its clauses.
-- One statement per line, each ending in ";".

-- ---------------------------------------------------------------- data module
Select * from ReqKind;
Select * from ReqStatus;
Select * from Manager;
Select * from Cfg order by Id;
Select * from Regions order by RegionCode;
Select * from Eknm order by NasmeCode;
Update Cfg set Owner=:Owner, RegionCode=:RegionCode, NasmeCode=:NasmeCode, Addr=:Addr, Tel=:Tel, Department=:Department, Manager=:Manager, Person=:Person, NYear=:NYear, Dnom=:Dnom, Bulstat=:Bulstat, Pkod=:Pkod where Id=:Id;

-- ---------------------------------------------------------------- users and login (the password is checked against its salted hash in the program)
Select * from Passw;
Select * from accessLv;
Update Passw set NAME=:Name, PASSW=:passw, ACCESSLEVEL=:AccessLevel, ShortUName=:pShortUName Where code=:code;

-- ---------------------------------------------------------------- settlements and streets
Select * from Eknm Where NasmeCode like '_____' Order by NasmeNAme;
Select * from Eknm Where NasmeCode like '_____' and cObl=:pObl and cObs=:pObs Order by NasmeNAme;
Insert into Streets(Prefix,StreetName,StreetAllName) values(:pPrefix,:pStreetName,:pStreetAllName);

-- ---------------------------------------------------------------- kinds and other nomenclatures
Select * from T_rvid;
Select * from KindDoc where Id>-1 Order by id;
Select Max(id) n from T_rvid;
Insert into T_rvid(Id,F_ini,Name) Values(:pId,:pF_ini,:pName);
Insert into ObjVid(Name) values(:Name);
Select Vid from Mobj where vid=:Vid;
Delete from ObjVid Where Id=:id;
Select * from KindAttachDocs where ReqKind=:pReqKind;
Insert into KindAttachDocs(ObjVid_id,Name,ReqKind) values(:pObjVid_id,:pName,:pReqKind);

-- ---------------------------------------------------------------- municipality and parameters
Select * from Eknm Where cObl=:RegionCode and NasmeCode like '_____' Order by NasmeName;
Select * from ProcCfg;
Update Cfg set namesinuppercase=:namesinuppercase;
Update Props Set HasScannedDocs=:pHasScannedDocs, HasReqNeeded=:pHasReqNeeded, HasRemoteLocationUsed=:pHasRemoteLocationUsed, HasWeb=:pHasWeb, HasInternalN_in=:pHasInternalN_in Where id=0;

-- ---------------------------------------------------------------- new application: the issued-document search as composed
Select * from AllDocs where Rid>0 AND (RKindDoc=:pKindDoc) AND (RDocNum=:pDocNum) AND (RDocDate_D=:pDocDate);

-- ---------------------------------------------------------------- attachments and fees
Select * from AttachedDocs Where Runiq=:pRuniq;
Update AttachedDocs set DocExist=1, DocNum=:pNum, DocDate=:pDate Where Id=:pid;
Delete from AttachedDocs where id=:pid;
Select *  from Request where rUniq=:nRuniq;
Execute procedure PRELOADATTACHEDDOCS(:NRuniq, :nReqKind);
Select * from AttachedTaxes where rUniq=:pRuniq;
Delete from AttachedTaxes where id=:pid;
Select * from AttachedTaxes Where Id=:pId;
Insert Into AttachedTaxes(Runiq,Name,DocNum,DocDate,SumaPaid) Values(:pRuniq,:pName,:pDocNum,:pDocDate,:pSumaPaid);
Update AttachedTaxes set Name=:pName, DocNum=:pDocNum, DocDate=:pDocDate, SumaPaid=:pSumaPaid Where Id=:pid;

-- ---------------------------------------------------------------- application processing
Select * from Request Where  RUNIQ>0 and ReqStatus=:pStatus AND ( R_date>=:pFrom and R_date<=:pTo) AND (ReqKind = :pReqKind) Order By R_date;
Execute procedure ADDOBJTODOC(:NDOCID, :NMOBJID);
Update Request set ReqStatus=2, ActNum=:pActNum, ActDate=:pActDate, ActNotes=:pActNotes Where Runiq=:pRuniq;
Update Request set ReqStatus=3, ActDate=:pActDate, ActNotes=:pActNotes Where Runiq=:pRuniq;
Select * from ShowMyDoc(:n);

-- ---------------------------------------------------------------- search and removal of incoming documents
Select * from ViewRequest Where rRuniq>0 AND (rR_in = :pR_in) AND (rR_date >= :pFrom) AND (rR_date < :pTo) AND (upper(rNameManager COLLATE PXW_CYRL) like :pName escape '\') Order by rr_date;
Select V.* from KV_REQUESTS_BY_EGN(:pEgn) P left join ViewRequest V on V.RRUNIQ = P.RUNIQ Where V.RRUNIQ>0 AND (rR_in = :pR_in) AND (rR_date >= :pFrom) AND (rR_date < :pTo) AND (upper(rNameManager COLLATE PXW_CYRL) like :pName escape '\');
Select ReqStatus from Request Where Runiq=:pRuniq with lock;
Execute procedure DELREQUEST(:NRUNIQ);

-- ---------------------------------------------------------------- application information and reports
Select * from ViewRequest Where  rR_date>=:pFrom and rR_date<=:pTo AND (rReqKind = :pReqKind) AND (rReqStatus = :pReqStatus) Order by rR_Date;

-- ---------------------------------------------------------------- notification letters
select * from request where runiq=:pruniq;
Select * from ViewManager(:pid);
Insert into SentMails (Runiq,ActNum,ActDate,NumDays,Notes,Omanagers,Manager) values(:Runiq,:ActNum,:ActDate,:NumDays,:Notes,:Omanagers,:Manager);
Select * from PreparedMails;
Delete from SentMails where id=:pid;
Select * from GetSentMails;
Update SentMails set IsStoped=1 where id=:pid;
Update sentMails set signeddate=:SignedDAte where Id=:pid;
Select * from GetStopedMails;

-- ---------------------------------------------------------------- objects register
Select * from ViewMobj Order by rnum;
Select * from ViewMobj Order by RNUM DESC, RNAME;
Select Id from Docs Where Mobj_id=:MobjId;
Select * from DocObj where MobjId=:MobjId;
Update Mobj set Notes=:Notes where Id=:pId;
Select * from Regions where regioncode=:pregioncode;
Select * from GetMyObst Order by RNasmeName;
Insert into Mobj(VID,NAME,REGIONCODE, NASMECODE,ADDR_common,ADDR_STREATCODE,ADDR_NUM, PHONE,WorkTime_am,WorkTime_pm,Num_rooms,Area_Common, Area_sales,Area_store,HasToilet,Activity_short,Activity, DIRECTOR_NAME,DIRECTOR_EGN, sNum,sDate,sprObjNum,sprObjDate,Category) Values (:VID,:NAME,:REGIONCODE, :NASMECODE,:ADDR_common,:ADDR_STREATCODE,:ADDR_NUM, :PHONE,:WorkTime_am,:WorkTime_pm,:Num_rooms,:Area_Common, :Area_sales,:Area_store,:HasToilet,:Activity_short,:Activity, :DIRECTOR_NAME, :DIRECTOR_EGN, :sNum,:sDate,:sprObjNum,:sprObjDate,:Category);
Select * from ObjVid;
Select * from Streets;
Insert into Mobj(VID,NAME,REGIONCODE, NASMECODE,ADDR_common,ADDR_STREATCODE,ADDR_NUM, PHONE,WorkTime_am,WorkTime_pm,Num_rooms,Area_Common, Area_sales,Area_store,HasToilet,Activity_short,Activity, DIRECTOR_NAME,DIRECTOR_EGN, sNum,sDate,sprObjNum,sprObjDate) Values (:VID,:NAME,:REGIONCODE, :NASMECODE,:ADDR_common,:ADDR_STREATCODE,:ADDR_NUM, :PHONE,:WorkTime_am,:WorkTime_pm,:Num_rooms,:Area_Common, :Area_sales,:Area_store,:HasToilet,:Activity_short,:Activity, :DIRECTOR_NAME, :DIRECTOR_EGN, :sNum,:sDate,:sprObjNum,:sprObjDate);
Select Max(Id) nMobjId from Mobj;
Select * from ViewInfoObjEx(:nMobjId);

-- ---------------------------------------------------------------- owners
Select * from Eknm where cobl=:pObl AND Nasmecode like '_____' Order by nasmeName;
Select * from KindOwner;
Select * from T_rvid;
Select * from T_pvid Order by F_Name;
Insert into OOwners(MobjId,Okind,Oname,Oregion,Onasme,Oaddr,OkindSubOwner, Egn,PostalCode,Phone,Fax) Values(:pMobjId,:pOkind,:pOname,:pOregion,:pOnasme,:pOaddr, :pOkindSubOwner,:pEgn,:pPostalCode,:pPhone,:pFax);
Select id from Oowners where Egn=:pEgn and Oname=:pOname;
Insert into OOwners(MobjId,Okind,Oname,Oregion,Onasme,Oaddr,OkindSubOwner, Egn,PostalCode,Phone,Fax,Orvid,oFdelo,obulstat,oDnom,oCourtReg) Values(:pMobjId,:pOkind,:pOname,:pOregion,:pOnasme,:pOaddr, :pOkindSubOwner,:pEgn,:pPostalCode,:pPhone,:pFax, :pOrvid,:poFdelo,:pobulstat,:poDnom,:poCourtReg);
Select id from Oowners where Odnom=:pOdnom and Oname=:pOname;
Select Egn from OOwners where EGN=:pEgn;
Update OOwners set MobjId=:pMobjId, Okind=:pOkind, Oname=:pOname, Oregion=:pOregion, Onasme=:pOnasme, Oaddr=:pOaddr, OkindSubOwner=:pOkindSubOwner, Egn=:pEgn, PostalCode=:pPostalCode, Phone=:pPhone, Fax=:pFax, Rind=:pRind Where Id=:pId;
Select * from OOwners where obulstat=:pBul;
Select * from Regions;
Select * from Eknm Where cObl=:REgionCode and NasmeCode like '_____' Order by NasmeName;
Insert into Oreg(MobjId,Owners_id,ONAME,EGN,REGIONCODE,NASMECODE, ADDR_Street,Addr_num,PostalCode,PHONE,FAX,EMAIL, KindPerson,stat,rind,IsAlien) Values(:pMobjid,:pOwners_id,:pONAME,:EGN,:REGIONCODE, :NASMECODE,:ADDR_street,:addr_num,:PostalCode, :PHONE,:FAX,:EMAIL,:KindPerson,:stat,:rind,:IsAlien);

-- ---------------------------------------------------------------- object search and filter
Select * from ViewMobj Where RID>0 AND (RNUM = :pNum) AND (RNAME like :pName) AND (RADDR_STREATCODE=:pStreet) AND (RADDR_NUM=:pAddrNum) AND (RNASMECODE=:pNasmeCode) Order by RNUM;
Select ID from OOwners Where ID>0 AND (ONAME like :pName) AND (OKIND=:pKind) AND (EGN=:pEgn);
Select ID from OOwners Where ID>0 AND (ONAME like :pName) AND (OKIND=:pKind) AND (ODNOM=:pDnom);
Select * from ViewOwnersobj(:n) Order by Rnum;
Select ID from Omanagers Where ID>0 AND (ONAME like :pName) AND (ODNOM=:pDnom) AND (OBULSTAT=:pBulstat);
Select * from ViewOmanagersobj(:n) Order by Rnum;
Select ID from Omanagers Where ID>0 AND (upper(oname COLLATE PXW_CYRL) like :pName) AND (ODNOM=:pDnom) AND (OBULSTAT=:pBulstat);
Select * from Docs_to_Omanager(:n);
Select * from KindOwner Order by Id;
Select * from ViewMobj Where RID>0 AND (RNASMECODE=:pNasmeCode) AND (RADDR_STREATCODE=:pStreet) AND (RVid=:pVid) Order by rnum;
Select * from ViewMobj;

-- ---------------------------------------------------------------- objects of a document
Select * from ViewMobj Where rId=:pId Order by rnum;
Select * from ViewDocMoreobj(:nDocId) Order by rnum;
Update Docs set Mobj_id=:Mobj_Id where id=:Id;
Delete from Docobj where Id=:pId;

-- ---------------------------------------------------------------- operators register and search
Select * from ShowAllOmanagers Order by ROname;
Select * from ShowManPerOman(:n);
Select * from ShowOmanagers(:pid) Order by ROname;
Select Id from Docs where Omanagers=:Omanagers;
Select * from Omanagers Where Id>0 and OFDELO =:pFdelo and ODNOM=:pDnom and OBulstat=:pBulstat and upper(oname COLLATE PXW_CYRL) like :pName;
Select * from Omanagers where obulstat=:pBul;
Insert into Omanagers(ID, ONAME,ORVID, OFDELO, OBULSTAT, ODNOM, OCOURTREG,OREGION,ONASME,OADDR, ADDR_JK,ADDR_NUM,  ADDR_BLOK,ADDR_VH, ADDR_ET,ADDR_AP, ADDR_PKOD,  PHONE,FAX, EMAIL,KindCust) Values (:pID, :pONAME,:pORVID,:pOFDELO, :pOBULSTAT, :pODNOM, :pOCOURTREG,:pOREGION,:pONASME,:pOADDR, :pADDR_JK,:pADDR_NUM,:pADDR_BLOK,:pADDR_VH, :pADDR_ET,:pADDR_AP,:pADDR_PKOD,:pPHONE,:pFAX,:pEMAIL, :pKindCust);
Select Odnom from Omanagers where Odnom=:pOdnom;
Select Max(Id) nMax  from Omanagers where Odnom=:Odnom and KindCust=:KindCust;
Select Id from Manager where Omanagers_Id=:Omanagers_Id and Egn=:Egn;
Insert into manager(MobjId,Omanagers_id,ONAME,EGN,REGIONCODE,NASMECODE,ADDR,PostalCode,PHONE,FAX,EMAIL,KindPerson,stat,rind,IsAlien) Values(:pMobjid,:pOmanagers_id,:pONAME,:EGN,:REGIONCODE,:NASMECODE,:ADDR,:PostalCode,:PHONE,:FAX,:EMAIL,:KindPerson,:stat,:rind, :IsAlien);
Select * from Docs_to_Omanager(:nOmanId);
Select o.*,e.NasmeAllName,t.f_ini  from Omanagers o, Eknm E,t_rvid t  Where (o.ODNOM=:pDnom) and (e.nasmecode=o.onasme)and(t.id=o.orvid) ORDER BY o.ONAME;
Select o.*,e.NasmeAllName,t.f_ini  from Omanagers o, Eknm E,t_rvid t  Where (o.OBULSTAT=:pBulstat) and (e.nasmecode=o.onasme) and(t.id=o.orvid) ORDER BY o.ONAME;
Select o.*,e.NasmeAllName,t.f_ini  from Omanagers o, Eknm E,t_rvid t  Where  ( upper(o.ONAME COLLATE PXW_CYRL) like :pName) and (e.nasmecode=o.onasme)and(t.id=o.orvid) ORDER BY o.ONAME;
Select d.Id,d.docnum,d.docdate,k.name from docs d,kinddoc k where d.Omanagers=:Omanagers and (k.id=d.Kinddoc);
Select * from SHOWDOCDUTIES(:ndocId);

-- ---------------------------------------------------------------- outgoing documents
Select * from Kinddoc where id<6 and id>-1;
Select * from Request Where Runiq=:nRuniq;
Select * from KindDoc where id=:pid;
Select IsContinuous from Kinddoc Where Id=:pid;
Select Id from Docs where KindDoc=:KindDoc and DocNum=:DocNum and ny=:ny;
Select Id from Docs where KindDoc=:KindDoc and DocNum=:DocNum;
Insert Into Docs (KindDoc,DocNum,DocN,DocDate,DocStatus,Runiq,Oowners_id,Oreg_id, Mobj_Id,Omanagers,Manager,WorkTime_am,WorkTime_pm, DocNote,HasSrok,IsValidDoc,ny,nm) values(:KindDoc,:DocNum,:DocN,:DocDate,:DocStatus,:Runiq, :Oowners_id,:Oreg_id,:Mobj_Id,:Omanagers,:Manager, :WorkTime_am,:WorkTime_pm,:DocNote,:HasSrok,:IsValidDoc,:ny,:nm);
Update KindDoc set num=num+1 where id=:Id;
Select Id from docs where KindDoc=:KindDoc and DocNum=:DocNum and DocDate=:DocDAte;
Update Docs set docToDate=:DocToDAte where id=:pid;
Update Request Set REqStatus=1, DocId=:DocId where Runiq=:Runiq;
Select * from ShowMyDoc(:nDocId);
Select * from DocStatus;
Update Docs set DocNum=:DocNum, DocN=:DocN, DocDate=:DocDate, DocStatus=:DocStatus, WorkTime_am=:WorkTime_am, WorkTime_pm=:WorkTime_pm, DocNote=:DocNote, HasSrok=:HasSrok, ny=:ny, nm=:nm Where Id=:pid;
Update Docs set docToDate=NULL where id=:pid;
Select * from PreparedMails where Rid=:pId;
Update sentMails Set OutNum=:OutNum, OutDate=:OutDate, NumDays=:NumDays where id=:pid;

-- ---------------------------------------------------------------- register of issued documents
Select * from Kinddoc where id<6 and id>-1 Order By Id;
Select * from DocStatus Order by id;
Select * from AllDocs Where RID>0 AND (RDOCDATE_D>=:pFrom and RDOCDATE_D<=:pTo ) AND (RKindDoc=:pKindDoc) AND (RDocStatus=:pDocStatus) Order By RDocn;
Select * from AllDocs Where RID>0 Order By RDOCNUM DESC , RDOCDATE_D;
Execute procedure DELETEDOCS(:NID);
insert into Docs2(KINDDOC,DOCNUM,DOCN,DOCDATE,DOCSTATUS, RUNIQ,OOWNERS_ID,OREG_ID,MOBJ_ID,OMANAGERS,MANAGER, WORKTIME_AM,WORKTIME_PM,HASSROK,DOCTODATE, ISVALIDDOC,NY,NM,PROTNUM,PROTMAKED) values(:KINDDOC,:DOCNUM,:DOCN,:DOCDATE,:DOCSTATUS, :RUNIQ,:OOWNERS_ID,:OREG_ID,:MOBJ_ID,:OMANAGERS, :MANAGER,:WORKTIME_AM, :WORKTIME_PM,:HASSROK, :DOCTODATE,:ISVALIDDOC,:NY,:NM,:PROTNUM,:PROTMAKED);
Update Docs2 set doctodate=NULL where doctodate<'30.12.1900' and docn=:docn;

-- ---------------------------------------------------------------- sanctions
Select * from DocSanction(:nDocId) ORDER BY RDOC_NUM;
Delete from Sanction where id=:pid;
Select * from KindSanction;
Select * from KindSanctionBy;
Select * from Sanction where Id=:pid;
Insert into Sanction(MOBJID,KINDMAYORACTS,DOC_NUM,DOC_DATE,DOC_COMMENT,SANCTIONEDBY,ISLIMITED,SANCTIONFROMDATE, SANCTIONTODATE,Doc_id) Values(:pMOBJID,:pKINDMAYORACTS,:pDOC_NUM,:pDOC_DATE,:pDOC_COMMENT,:pSANCTIONEDBY,:pISLIMITED, :pSANCTIONFROMDATE,:pSANCTIONTODATE,:Doc_id);
Update Sanction set MOBJID=:pMOBJID, KINDMAYORACTS=:pKINDMAYORACTS, DOC_NUM=:pDOC_NUM, DOC_DATE=:pDOC_DATE, DOC_COMMENT=:pDOC_COMMENT, SANCTIONEDBY=:pSANCTIONEDBY, ISLIMITED=:pISLIMITED, SANCTIONFROMDATE=:pSANCTIONFROMDATE, SANCTIONTODATE=:pSANCTIONTODATE, Doc_id=:Doc_id WHERE ID=:pID;

-- ---------------------------------------------------------------- protocols and labels
Select * from PREPARED_TO_PROT Order By RDocn;
Update Docs2 set protnum=:Protnum, Protdate=:protdate, Protmaked=1 where protmaked=0;
Delete from docs2 where id=:id;
Select Distinct protdate from docs2 order by protdate;
Select * from Maked_PROT(:d1) Order By RDocn;

-- ---------------------------------------------------------------- duties and payments
Select * from Paiments where DocID=:nDocId and ny=:ny;
Delete FRom Paiments where DocId=:pDocId and ny=:pny;
Delete from Duties where id=:pid;
Delete from Paiments where id=:pid;
Select * from Duties Where Id=:pId;
Select Id from Duties where docid=:docid and ny=:ny;
Insert Into Duties(DocId,Ny,my,sumaToPay,Notes,PayableTodate,LastOlixDate, SumaLix) Values(:DocId,:Ny,:my,:sumaToPay,:Notes,:PayableTodate, :LastOlixDate,:SumaLix);
Update Duties set DocId=:DocId, Ny=:Ny, my=:my, sumaToPay=:sumaToPay, Notes=:Notes, Payabletodate=:payabletodate, LastOlixDate=:LastOlixDate, SumaLix=:SumaLix, Modifylevel=Modifylevel+1 where id=:pid;
Select * from Paiments where id=:pid;
Select * from ShowDocDuties(:nDocId) where Rny=:ny;
Insert Into Paiments(DocId,NY, MY,PAIDSUMA,PAIDDATE,PAIDDOC) values(:DocId,:NY, :MY,:PAIDSUMA,:PAIDDATE,:PAIDDOC);
Update Paiments set NY=:NY, MY=:MY, PAIDSUMA=:PAIDSUMA, PAIDDATE=:PAIDDATE, PAIDDOC=:PAIDDOC Where id=:pid;
Select * from KindDoc where id>-1;
Select * from showPaidbyperiod(:d1,:d2,:n);

-- ---------------------------------------------------------------- annual closing and numbering settings
Select * from KindDoc where id>-1 Order by Id;
Select * from Kinddoc Where Id=:Pid;
Update KindDoc set Num=:Num, IsContinuous=:IsContinuous, HasFormatedNum=:HasFormatedNum, Prefix=:Prefix, LenOfNum=:LenOfNum, FillChar=:Fillchar where id=:pid;
Select nyear from Cfg;
Select n_in,n_out from uniq_id;
Select id from DEfytax where kinddocid=:pKindDocId and ny=:pNy;
Insert into defYtax(KINDDOCID,NY) values(:pKindDocId,:pNy);
Update Cfg set nyear=:pNyear;
Update Uniq_id set n_in=:pN_in,n_out=:pN_out;
Select * from defytax where ny=:pNy and hasytax in(1,2);
Select d.*,k.name from defytax d,kinddoc k where ny=:ny and k.id=d.kinddocid and d.HasyTax in(1,2) order by id;
Select Id from Docs where kinddoc=:Kinddoc and hassrok=0 and docstatus=0 order by id;
Select id from Duties where DocId=:DocId and ny=:ny;
Select sumaToPay from Duties where DocId=:DocId and ny=:ny;
insert into duties(docid,ny,my,sumatopay,payabletodate) values(:docid,:ny,:my,:sumatopay,:payabletodate);
Select d.*,k.name from defytax d,kinddoc k where ny=:ny and k.id=d.kinddocid order by id;
Update DefYtax set HasYtax=:HasYtax, TaxValue=:TaxValue, PayabletoDate=:PayabletoDate where id=:id;

-- ---------------------------------------------------------------- annual sum reports
Select * from Docs_free_sumi where rny>=:pNy and rKindDoc=:pKindDoc Order by Rdocn;
Select * from Kinddoc Where Id>-1 Order By id;
Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND vKindDoc=:pKindDoc AND (rsumaremaining > 0);
Select * from SHOWAllDOCDUTIES Where RNy>=:pFromYear and rny<=:pToYear AND (rsumaremaining <=0);
Select * from GetMyObj(:nId);

-- ---------------------------------------------------------------- number analysis
Select * from Kinddoc where id>-1 Order By Id;
Select Max(DocN) MaxNp from Docs where ny=:ny and KindDoc=:KindDoc;
Select docN from docs where ny=:ny and KindDoc=:KindDoc;
Select Max(Id) nMax  from docs where  ny=:ny and KindDoc=:KindDoc;
Select docNum,DocDAte  from docs where Id=:nid and ny=:ny and KindDoc=:KindDoc;

-- ---------------------------------------------------------------- register reports and receipts
Select * from Eknm Where cobl=:RegionCode and NasmeCode like '_____' Order By NasmeName;
Select * from Kinddoc where Id>-1 Order by id;
Select * from AllDocs Where RID>0 AND (RDOCDATE_D>=:pFrom and RDOCDATE_D<=:pTo ) AND (ROmanagerNasmeCode=:pNasmeCode) AND (RKindDoc=:pKindDoc) AND (RDocStatus=:pDocStatus) AND (RHasSrok=:pHasSrok) Order By RDOCN;
Select * from AllObjForDoc(:nDocId);
Select * from ShowManPerOman(:nOmanager_Id);
Select c.*, e.nasmeallname nasmename from cfg c,eknm e where e.nasmecode=c.nasmecode;

-- ---------------------------------------------------------------- expiring terms
Select * from DOCS_WITH_DATE(:pFirst,:pSecond) Order by Rdocn;

-- ---------------------------------------------------------------- scanning program (a new image id comes from GetScannedImgId, never twice)
Select * from GetScannedImgId;
Select ScannedImg_Id from Uniq_id;
Select * from scannedImg where MobjId=:n;
Insert into ScannedImg(Id, MobjId, ObjImg) values(:Id, :MobjId, :ObjImg);
Update ScannedImg set ObjImg=:ObjImg where Id=:Id;

-- ---------------------------------------------------------------- the public register on the web (koventa-web), a search with all its clauses
select count(*) N from KV_WEB_DOCS where (RDOCNUM starting with :pNumber or RDOCNUM starting with :pNumberUpper) and RKINDDOC = :pKind and upper(ROPERATORNAME COLLATE PXW_CYRL) like :pOperator escape '\' and upper(ROBJNAME COLLATE PXW_CYRL) like :pObject escape '\' and upper(RNASMENAME COLLATE PXW_CYRL) like :pSettlement escape '\' and RDOCDATE_D >= :pFrom and RDOCDATE_D <= :pTo;
select RKINDDOCNAME, RDOCNUM, RDOCDATE, RDOCTODATE, RHASSROK, ROPERATORNAME, ROPERATORBULSTAT, ROBJVIDNAME, ROBJNAME, RNASMENAME, RSTREETNAME, RADDR_NUM, count(*) over () RTOTAL from KV_WEB_DOCS where (RDOCNUM starting with :pNumber or RDOCNUM starting with :pNumberUpper) and RKINDDOC = :pKind and upper(ROPERATORNAME COLLATE PXW_CYRL) like :pOperator escape '\' and upper(ROBJNAME COLLATE PXW_CYRL) like :pObject escape '\' and upper(RNASMENAME COLLATE PXW_CYRL) like :pSettlement escape '\' and RDOCDATE_D >= :pFrom and RDOCDATE_D <= :pTo order by RDOCDATE_ORDER desc, RID desc rows :pFirstRow to :pLastRow;
