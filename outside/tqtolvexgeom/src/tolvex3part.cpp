#include "tqtolvexgeom/tolvex3part.h"

#include "exception.h"

std::shared_ptr<Tolvex3Part> Tolvex3Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex3Part>(std::move(tables));
}

std::string Tolvex3Part::getClassID() const { return "TolvexPart3"; }

std::shared_ptr<Tolvex3Part> Tolvex3Part::copyWithCad(bool cad) const
{
    tqtolvexgeom::PartTables tables = getTables();
    tables.cad = cad;
    auto copy = std::make_shared<Tolvex3Part>(std::move(tables));
    duplicateGeom(*copy);
    return copy;
}

std::shared_ptr<Geom> Tolvex3Part::duplicate() const { return copyWithCad(hasCadRep()); }

void Tolvex3Part::getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const
{
    edgeAt(edge);
    out.clear();
    for (int f = 0; f < getNumFac(); ++f)
        for (const auto& [e, code] : getTables().faces[f].edges)
            if (e == edge)
                out.push_back({f, code});
}

std::shared_ptr<GeomCurve3> Tolvex3Part::getEdgeCurve(int edge) const { return edgeAt(edge).curve3; }

std::shared_ptr<GeomSurf> Tolvex3Part::getFacMfd(int face) const { return faceAt(face).surface; }

std::shared_ptr<Geom> Tolvex3Part::convertToTolvex() const
{
    if (!hasCadRep())
        throw vnbase::Exception("tolvex3part", __LINE__, "Unsupported_operation_on_this_type_of_object");
    return copyWithCad(false);
}
