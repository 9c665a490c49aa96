#pragma once

#include "db/field_table.h"

#include <QList>

// The columns of an object that every procedure listing objects gives (GetMyObj for
// an object, ViewDocMoreObj for the additional objects of a document), read into any
// row that is an ObjectRow; each procedure's table adds the columns of its own.
template<typename R>
QList<fb::Field<R>> objectFields()
{
    using namespace fb;
    return {optionalField<R, int>("RID", &R::id, Read),
            optionalField<R, QString>("RNAME", &R::name, Read),
            optionalField<R, int>("RNUM", &R::number, Read),
            optionalField<R, int>("RVID", &R::kind, Read),
            textField<R>("RVIDNAME", &R::kindName, false, Read),
            textField<R>("RREGIONCODE", &R::regionCode, false, Read),
            textField<R>("RREGIONNAME", &R::regionName, false, Read),
            textField<R>("ROBSTNAME", &R::municipalityName, false, Read),
            textField<R>("RNASMECODE", &R::settlementCode, false, Read),
            textField<R>("RNASMENAME", &R::settlementName, false, Read),
            optionalField<R, int>("RADDR_STREATCODE", &R::streetCode, Read),
            textField<R>("RADDR_STREATNAME", &R::streetName, false, Read),
            textField<R>("RADDR_NUM", &R::streetNumber, false, Read),
            textField<R>("RADDR_COMMON", &R::address, false, Read),
            optionalField<R, double>("RAREA_COMMON", &R::areaCommon, Read),
            optionalField<R, int>("RCATEGORY", &R::category, Read)};
}
