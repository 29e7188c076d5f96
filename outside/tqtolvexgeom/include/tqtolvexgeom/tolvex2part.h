#pragma once

#include "tqtolvexgeom/tolvextablepart.h"

#include <memory>
#include <string>
#include <vector>

// A 2D part of the stand-in built from explicit tables (class id "TolvexPart2"). It answers
// through one vertex and one edge record per entity, owned by the part and kept until the next
// change of the tables; an edge record reverses its table entry in place.
class TQTOLVEXGEOM_API Tolvex2Part : public TolvexTablePart<Geom2Part> {
public:
    // The part after checkTables.
    static std::shared_ptr<Tolvex2Part> fromTables(tqtolvexgeom::PartTables tables);

    Tolvex2Part();
    // Unchecked: the tables must be consistent (see checkTables).
    explicit Tolvex2Part(tqtolvexgeom::PartTables tables);
    Tolvex2Part(const Tolvex2Part& other);

    std::string getClassID() const override;
    // A copy of the tables sharing the curves, then the base state.
    std::shared_ptr<Geom> duplicate() const override;
    // Empty for an index outside the part.
    std::shared_ptr<Geom2Vtx> getVtx(int vtx) const override;
    std::shared_ptr<Geom2Edg> getEdg(int edg) const override;
    void getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const override { tableVtxIsolDomExt(out); }
    int getNumFreeIsolEnt(int dim) const override { return tableNumFreeIsolEnt(dim); }
    void getEdgVtx(Array<int, 2>& out) const override { tableEdgVtx(out); }
    void getUpDownExt(Array<int, 2>& out) const override { tableUpDownExt(out); }
    // Nothing to do: the curves stay as they are when an edge is reversed.
    void regenerateMfds() override {}
    // "Unsupported_operation_on_this_type_of_object".
    void getSubReps(const std::vector<int>& ents, std::shared_ptr<Geom2>& sub, std::vector<int>& first,
                    std::vector<int>& second) const override;
    // "Unsupported_operation_on_this_type_of_object".
    void createFromPlanarFaces(const Geom3Part& source, vnbase::Prop& opts) override;
    // Does nothing.
    void applyTolerance() override {}
    // "Unsupported_operation_on_this_type_of_object".
    void splitInto(const std::shared_ptr<Geom>& g2, const std::shared_ptr<Geom>& g1,
                   const std::shared_ptr<Geom>& g0) override;
    int getNumSecondaryEnt() const override { return 0; }
    void geom2PartReserved5() const override {}
    // Does nothing: the records exist with the part.
    void prepareEntityRecords() const override {}
    void geom2PartReserved7() const override {}

protected:
    // New records over the tables.
    void resetEntityData() override;

private:
    std::vector<std::shared_ptr<Geom2Vtx>> vertices_;
    std::vector<std::shared_ptr<Geom2Edg>> edges_;
};
