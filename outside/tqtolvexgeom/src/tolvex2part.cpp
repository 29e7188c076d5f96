#include "tqtolvexgeom/tolvex2part.h"

#include "tablerecords2.h"

#include "exception.h"
#include "stubkit/recorder.h"

#include <utility>

namespace {

[[noreturn]] void tolvex2partRefuse(int line)
{
    throw vnbase::Exception("tolvex2part", line, "Unsupported_operation_on_this_type_of_object");
}

// The record of an index of the list, empty outside it.
template <typename Record>
std::shared_ptr<Record> recordAt(const std::vector<std::shared_ptr<Record>>& records, int i)
{
    return i >= 0 && i < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

std::shared_ptr<Tolvex2Part> Tolvex2Part::fromTables(tqtolvexgeom::PartTables tables)
{
    return checked<Tolvex2Part>(std::move(tables));
}

Tolvex2Part::Tolvex2Part() { resetEntityData(); }

Tolvex2Part::Tolvex2Part(tqtolvexgeom::PartTables tables) : TolvexTablePart<Geom2Part>(std::move(tables))
{
    resetEntityData();
}

Tolvex2Part::Tolvex2Part(const Tolvex2Part& other) : TolvexTablePart<Geom2Part>(other) { resetEntityData(); }

std::string Tolvex2Part::getClassID() const { return "TolvexPart2"; }

std::shared_ptr<Geom> Tolvex2Part::duplicate() const
{
    auto copy = std::make_shared<Tolvex2Part>(getTables());
    duplicateGeom(*copy);
    return copy;
}

void Tolvex2Part::resetEntityData()
{
    tqtolvexgeom::PartTables& tables = editTables();
    std::vector<std::pair<bool, int>> isolation;
    tableVtxIsolDomExt(isolation);
    vertices_.clear();
    for (std::size_t v = 0; v < tables.vertices.size(); ++v)
        vertices_.push_back(std::make_shared<tqtolvexgeom::TableVertex2>(tables.vertices[v], isolation[v].first, *this));
    edges_.clear();
    for (auto& edge : tables.edges)
        edges_.push_back(std::make_shared<tqtolvexgeom::TableEdge2>(edge, *this));
}

std::shared_ptr<Geom2Vtx> Tolvex2Part::getVtx(int vtx) const { return recordAt(vertices_, vtx); }

std::shared_ptr<Geom2Edg> Tolvex2Part::getEdg(int edg) const { return recordAt(edges_, edg); }

void Tolvex2Part::getSubReps(const std::vector<int>& doms, std::shared_ptr<Geom2>& sub, std::vector<int>& edges,
                             std::vector<int>& vtxs) const
{
    std::vector<std::vector<int>> labels;
    sub = std::dynamic_pointer_cast<Geom2>(extractEntities(2, doms, labels));
    edges = labels[1];
    vtxs = labels[0];
}

std::shared_ptr<Geom> Tolvex2Part::extractEntitiesExplicit(const std::vector<std::vector<int>>&,
                                                           std::vector<std::vector<int>>&,
                                                           std::vector<std::vector<int>>&) const
{
    tolvex2partRefuse(__LINE__);
}

void Tolvex2Part::splitInto(const std::shared_ptr<Geom>&, const std::shared_ptr<Geom>&, const std::shared_ptr<Geom>&)
{
    tolvex2partRefuse(__LINE__);
}

void Tolvex2Part::splitToPrim(vnbase::Prop&, vnbase::Prop&, std::vector<std::shared_ptr<Geom>>& geoms) const
{
    tqstub::record("Tolvex2Part::splitToPrim", geoms);
}

std::shared_ptr<Tolvex2Part> tolvex2part_cast(const std::shared_ptr<Geom>& geom)
{
    auto part = std::dynamic_pointer_cast<Tolvex2Part>(geom);
    if (!part) throw vnbase::Exception("tolvex2part", __LINE__, "Internal_geometry_error", "Tolvex2Part object expected");
    return part;
}
