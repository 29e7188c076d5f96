/*
 * Answers topology queries for a three-dimensional part by copying from its vertex, edge and face
 * records into the caller's containers. Domain numbers below 1 stand for the outside, which is how
 * free entities are recognised. Where adjacency is already cached, the vertex query uses it
 * instead of the records. Operations that need data a plain part does not carry throw, and two
 * casts turn a general geometry into a part.
 */
#include "tqgeom/geom3part.h"

#include "adjcache.h"
#include "checkedcasts.h"
#include "tqarray/array.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqutil/exception.h"

namespace {
constexpr const char* geom3partExpected = "Geom3Part object expected";

[[noreturn]] void geom3partRefuseUnsupported(int line)
{
    throw vnbase::Exception("geom3part", line, "Unsupported_operation_on_this_type_of_object");
}

// The entities 0 .. n - 1 whose record lies isolated outside every domain.
template <typename RecordAt>
int geom3partFreeIsolated(int n, const RecordAt& recordAt)
{
    int count = 0;
    for (int k = 0; k < n; ++k) {
        const auto* record = recordAt(k);
        // Both conditions are needed: an isolated entity inside a domain is not free, and neither
        // is one outside that belongs to something else.
        count += record->isIsolated() && record->getIsolDom() < 1;
    }
    return count;
}

}  // namespace

Geom3Part::~Geom3Part() = default;

int Geom3Part::getNumFreeIsolEnt(int dim) const
{
    switch (dim) {
    case 0:
        return geom3partFreeIsolated(getNumVtx(), [this](int v) { return getVtx(v); });
    case 1:
        return geom3partFreeIsolated(getNumEdg(), [this](int e) { return getEdg(e); });
    case 2: {
        int count = 0;
        // A face is free when neither side borders a domain; a single side with number 1 or higher
        // is enough to exclude it.
        for (int f = 0; f < getNumFac(); ++f)
            count += getFac(f)->getUpDom() < 1 && getFac(f)->getDownDom() < 1;
        return count;
    }
    case 3:
        return getNumDom();
    default:
        return 0;
    }
}

void Geom3Part::getEdgVtx(Array<int, 2>& out) const
{
    const int n = getNumEdg();
    out.resize(2, n);
    // Comes before the loop because the vertex indices are read from the records it prepares.
    prepareEntityRecords();
    for (int e = 0; e < n; ++e) {
        const Geom3Edg* record = getEdg(e);
        out(0, e) = record->getStartVtxIndex();
        out(1, e) = record->getEndVtxIndex();
    }
}

void Geom3Part::getUpDownExt(Array<int, 2>& out) const
{
    const int n = getNumFac();
    out.resize(2, n);
    for (int f = 0; f < n; ++f) {
        const Geom3Fac* record = getFac(f);
        // Row 0 is the up side and row 1 the down side, the layout on which orientBndAux bases its
        // choice of faces to reverse.
        out(0, f) = record->getUpDom();
        out(1, f) = record->getDownDom();
    }
}

void Geom3Part::getIsolVtxFac(std::vector<std::vector<int>>& out) const
{
    out.clear();
    // Only an existing cache is used; without one the records are read directly, and no adjacency
    // is built for this query. The local pointer keeps the cached object alive while it is read.
    if (const std::shared_ptr<vngeom::DomAdj> cached = adjcache::read(adjCache)) {
        vngeom::dom3adj_cast(*cached).getIsolVtxFac(out);
        return;
    }
    out.resize(static_cast<std::size_t>(getNumVtx()));
    // The outer list was cleared before it was resized, so each vertex starts with an empty list
    // and old contents cannot remain.
    for (int v = 0; v < getNumVtx(); ++v)
        getVtx(v)->getIsolFac(out[static_cast<std::size_t>(v)]);
}

void Geom3Part::getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    out.resize(static_cast<std::size_t>(getNumEdg()));
    for (int e = 0; e < getNumEdg(); ++e) {
        const Geom3Edg* record = getEdg(e);
        out[static_cast<std::size_t>(e)] = {record->isIsolated(), record->getIsolDom()};
    }
}

void Geom3Part::partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts)
{
    partitionEdgesPart(edges, opts);
}

void Geom3Part::getNameAttributes(std::vector<std::vector<std::string>>&) const
{
    geom3partRefuseUnsupported(__LINE__);
}

// Unlike the queries around it, this one answers with an empty name instead of throwing.
std::string Geom3Part::getNameAttribute() const { return ""; }

double Geom3Part::getScaleFactorVal() const { geom3partRefuseUnsupported(__LINE__); }

std::string Geom3Part::getBodyID() const { geom3partRefuseUnsupported(__LINE__); }

void Geom3Part::getEntityIDs(std::vector<std::vector<int>>&) const { geom3partRefuseUnsupported(__LINE__); }

void Geom3Part::getCadSelectionData(std::string&, vnbase::Prop&) const { geom3partRefuseUnsupported(__LINE__); }

void Geom3Part::removeCadGroups() const { geom3partRefuseUnsupported(__LINE__); }

std::shared_ptr<Geom3Part> geom3part_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom3Part>(geom, "geom3part", __LINE__, geom3partExpected);
}

// This form also passes the expected dimension, 3, and yields a reference into the caller's
// object, which must stay alive while the result is used.
Geom3Part& geom3part_cast(Geom& geom)
{
    return checkedcasts::partCast<Geom3Part>(geom, 3, "geom3part", __LINE__, geom3partExpected);
}
