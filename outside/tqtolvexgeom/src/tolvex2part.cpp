#include "tqtolvexgeom/tolvex2part.h"

std::shared_ptr<Tolvex2Part> Tolvex2Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex2Part>(std::move(tables));
}

std::string Tolvex2Part::getClassID() const { return "TolvexPart2"; }

std::shared_ptr<Geom> Tolvex2Part::duplicate() const
{
    auto copy = std::make_shared<Tolvex2Part>(getTables());
    duplicateGeom(*copy);
    return copy;
}
