#include "tqtolvexgeom/tolvextablepart.h"

#include "tableedit.h"

#include "tqgeom/assochistory.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <utility>

using tqtolvexgeom::PartTables;

template <class Base>
void TolvexTablePart<Base>::replaceTables(PartTables tables, const std::shared_ptr<vngeom::GeomAssoc>& map)
{
    std::swap(tables_, tables);
    try {
        checkTables();
    } catch (...) {
        std::swap(tables_, tables);
        throw;
    }
    resetDerived();
    if (map)
        this->setAssocHistory(std::make_shared<AssocHistory>(map));
}

template <class Base>
void TolvexTablePart<Base>::del(vnbase::Prop& in, vnbase::Prop&)
{
    for (const char* key : {"point", "edge", "face", "subdomain"})
        in.check(key, false);
    const int type = this->getType();
    tqtolvexgeom::renumberPart(*this, tqtolvexgeom::deletion(tables_, in));
    try {
        this->setType(type);
    } catch (const vnbase::Exception&) {
        this->setType(-1);
        this->updateType();
    }
}

template <class Base>
void TolvexTablePart<Base>::coerce(int target, vnbase::Prop&, vnbase::Prop&)
{
    tqtolvexgeom::renumberPart(*this, tqtolvexgeom::coercion(tables_, target));
    this->setType(target);
}

template void TolvexTablePart<Geom2Part>::replaceTables(PartTables, const std::shared_ptr<vngeom::GeomAssoc>&);
template void TolvexTablePart<Geom3Part>::replaceTables(PartTables, const std::shared_ptr<vngeom::GeomAssoc>&);
template void TolvexTablePart<Geom2Part>::del(vnbase::Prop&, vnbase::Prop&);
template void TolvexTablePart<Geom3Part>::del(vnbase::Prop&, vnbase::Prop&);
template void TolvexTablePart<Geom2Part>::coerce(int, vnbase::Prop&, vnbase::Prop&);
template void TolvexTablePart<Geom3Part>::coerce(int, vnbase::Prop&, vnbase::Prop&);
