#pragma once

#include "tqtolvexgeom/tolvextablepart.h"

#include <memory>
#include <string>
#include <utility>

// A 3D part of the stand-in built from explicit tables (class id "TolvexPart3"); the CAD flag
// of the tables says whether it stands for an object with a CAD representation.
class TQTOLVEXGEOM_API Tolvex3Part : public TolvexTablePart<Geom3Part> {
public:
    // The part after checkTables.
    static std::shared_ptr<Tolvex3Part> fromTables(tqtolvexgeom::PartTables tables);

    using TolvexTablePart<Geom3Part>::TolvexTablePart;

    std::string getClassID() const override;
    // A copy of the tables sharing the curves and surfaces, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
    int getNumFac() const override { return static_cast<int>(getTables().faces.size()); }
    // The (face, code) pairs of the faces whose edge lists hold the edge, in face order.
    void getEdgAdjFac(int edge, vnvec::SmallSet<std::pair<int, int>, 4>& out) const override;
    std::shared_ptr<GeomCurve3> getEdgeCurve(int edge) const override;
    std::shared_ptr<GeomSurf> getFacMfd(int face) const override;
    bool hasCadRep() const override { return getTables().cad; }
    // The duplicate without the CAD flag; "Unsupported_operation_on_this_type_of_object" for a
    // part without it.
    std::shared_ptr<Geom> convertToTolvex() const override;

private:
    std::shared_ptr<Tolvex3Part> copyWithCad(bool cad) const;
};
