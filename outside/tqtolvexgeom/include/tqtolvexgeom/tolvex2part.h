#pragma once

#include "tqtolvexgeom/tolvextablepart.h"

#include <memory>
#include <string>

// A 2D part of the stand-in built from explicit tables (class id "TolvexPart2").
class TQTOLVEXGEOM_API Tolvex2Part : public TolvexTablePart<Geom2Part> {
public:
    // The part after checkTables.
    static std::shared_ptr<Tolvex2Part> fromTables(tqtolvexgeom::PartTables tables);

    using TolvexTablePart<Geom2Part>::TolvexTablePart;

    std::string getClassID() const override;
    // A copy of the tables sharing the curves, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
};
