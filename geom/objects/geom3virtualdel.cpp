#include "tqgeom/geom3virtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "virtualdeletion.h"

#include <memory>
#include <string>
#include <vector>

// Deletion and coercion of 3D virtual geometry: the selection worked out into delete and ignore
// marks, then handed to the virtual deletion.

namespace {

constexpr const char* g3vdSource = "geom3virtual";

using virtualdeletion::Marks;

// "face": the listed faces (each inside the faces, "Face_index_not_valid" with "Face" from 1
// otherwise, before any is marked) go with the domain behind a boundary face or are ignored
// between two kept domains; "all" ignores every face between two domains.
void g3vdMarkFaces(const vnbase::Prop& in, Marks& m)
{
    if (!in.isVectorInt("face")) {
        if (in.getString("face") == "all")
            virtualdeletion::ignoreInnerBoundaries(m);
        return;
    }
    const std::vector<int> faces = in.getVectorInt("face");
    for (int f : faces)
        if (f < 0 || f >= m.del[2].size())
            throw vnbase::Exception(g3vdSource, __LINE__, "Face_index_not_valid", "Face", std::to_string(f + 1LL));
    virtualdeletion::markBoundaries(faces, m, g3vdSource);
}

// Whether the first domain of the entity's list towards the domains is one of marks.
bool g3vdInMarkedDomain(const vngeom::DomAdj::AdjList& domains, const vnvec::TqBoolVector& marks)
{
    return domains.size() > 0 && domains[0].first > 0 && virtualdeletion::marked(marks, domains[0].first - 1);
}

// An edge on no face goes with the domain it lies in; the others go when all their faces go and
// are ignored when all their faces go or are ignored.
void g3vdMarkAdjacentEdges(const vngeom::DomAdj& adj, int numEdges, Marks& m)
{
    const auto& edgFac = adj.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    const auto& edgDom = adj.getAdjForDimPair(1, 3, vngeom::MergeVoidRegions);
    for (int e = 0; e < numEdges; ++e) {
        const virtualdeletion::Tally faces = virtualdeletion::tally(virtualdeletion::listOrEmpty(edgFac, e), m, 2);
        if (faces.total > 0)
            virtualdeletion::markByTally(1, e, faces, m);
        else if (g3vdInMarkedDomain(virtualdeletion::listOrEmpty(edgDom, e), m.del[3]))
            m.del[1].set(e);
    }
}

// A vertex on no edge and no face goes with the selected domain it lies in; the others go when
// all their faces and edges go and are ignored when all of them go or are ignored.
void g3vdMarkAdjacentVertices(const vngeom::DomAdj& adj, int numVertices, const vnvec::TqBoolVector& selected,
                              Marks& m)
{
    const auto& vtxEdg = adj.getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    const auto& vtxFac = adj.getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
    const auto& vtxDom = adj.getAdjForDimPair(0, 3, vngeom::MergeVoidRegions);
    for (int v = 0; v < numVertices; ++v) {
        virtualdeletion::Tally around = virtualdeletion::tally(virtualdeletion::listOrEmpty(vtxFac, v), m, 2);
        around += virtualdeletion::tally(virtualdeletion::listOrEmpty(vtxEdg, v), m, 1);
        if (around.total > 0)
            virtualdeletion::markByTally(0, v, around, m);
        else if (g3vdInMarkedDomain(virtualdeletion::listOrEmpty(vtxDom, v), selected))
            m.del[0].set(v);
    }
}

}  // namespace

void Geom3Virtual::del(vnbase::Prop& in, vnbase::Prop& out)
{
    virtualdeletion::readSelectionKeys(in, {"subdomain", "face", "edge", "point"});
    const bool adjacent = virtualdeletion::switchOn(in, "deladjent");
    std::vector<int> mesh, current;
    getNEntMesh(mesh);
    getNEnt(current);
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    Marks m(*this, mesh);
    virtualdeletion::markDomains(in, m, g3vdSource);
    const vnvec::TqBoolVector selected = m.del[3];
    g3vdMarkFaces(in, m);
    if (adjacent)
        virtualdeletion::markAdjacentBoundaries(selected, m);
    const auto& edgFac = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    out.set("warningedges", virtualdeletion::markListed(in, "edge", edgFac, 1, m, g3vdSource, "Edge_index_not_valid"));
    if (adjacent)
        g3vdMarkAdjacentEdges(*adj, current[1], m);
    const auto& vtxEdg = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    out.set("warningvertices",
            virtualdeletion::markListed(in, "point", vtxEdg, 0, m, g3vdSource, "Vertex_index_out_of_range"));
    if (adjacent)
        g3vdMarkAdjacentVertices(*adj, current[0], selected, m);
    deleteEntitiesVirtual(m.del, m.ignore);
}

void Geom3Virtual::coerce(int dim, vnbase::Prop& /*in*/, vnbase::Prop& out)
{
    if (dim < -1 || dim > 3)
        throw vnbase::Exception(g3vdSource, __LINE__, "Internal_error_geometry_decomposition",
                                "Invalid from/to range in coercion");
    // A failure at any step leaves the object as it was.
    restoringOnFailure([&] {
        vnbase::Prop request;
        request.set("deladjent", 0);
        std::shared_ptr<AssocHistory> solidified;
        if (dim >= 0 && dim <= 2)
            request.set("subdomain", std::string("all"));
        if (dim == 0 || dim == 1)
            request.set("face", virtualdeletion::allIndices(getNumFac()));
        if (dim == 0) {
            request.set("edge", virtualdeletion::allIndices(getNumEdg()));
        } else if (dim == 1) {
            const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
            request.set("point", virtualdeletion::withoutEntries(adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions)));
        } else if (dim == 2) {
            const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
            request.set("edge", virtualdeletion::withoutEntries(adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions)));
            request.set("point", virtualdeletion::withoutEntries(adj->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions)));
        } else {
            solidify();
            solidified = getAssocHistory();
            const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
            request.set("point", virtualdeletion::outsideEntities(*adj, 0, 3));
            request.set("edge", virtualdeletion::outsideEntities(*adj, 1, 3));
            request.set("face", virtualdeletion::outsideEntities(*adj, 2, 3));
        }
        // The real geometry's type, unchecked: it still holds what the deletion removes. A copy
        // takes it, so that the objects sharing the real geometry keep theirs.
        copyGeomReal();
        Geom& real = geomRealRef().geomReal();
        real.init(dim, real.getGTol(), real.getResTol());
        del(request, out);
        virtualdeletion::composeAfter(*this, solidified);
    });
}
