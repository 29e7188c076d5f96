#include "domainsparing.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/removedetailsoperation.h"

#include <algorithm>
#include <memory>

namespace vngeom::removedetails_steps {

namespace {

// A collapse batch and the domains it may take away: the faces it may take away, the vertices on
// the entities it may take away, and per domain whether it is a detail (-1 not measured yet).
class SpareBatch {
public:
    SpareBatch(int dim, const std::vector<int>& entities, const std::vector<int>& reach, const BatchInput& input,
               Geom3Virtual& geometry, RenderingMesh& measures, double s)
        : dim_(dim), entities_(entities), reach_(reach), input_(input), geometry_(geometry), measures_(measures), s_(s),
          adj_(geometry.getDomAdj()), entityVertices_(adj_->getAdjForDimPair(dim, 0, MergeVoidRegions)),
          faceVertices_(adj_->getAdjForDimPair(2, 0, MergeVoidRegions)),
          domainFaces_(adj_->getAdjForDimPair(3, 2, MergeVoidRegions)),
          detail_(static_cast<std::size_t>(geometry.getNumDom()), -1)
    {
        mark();
    }

    // Whether some domain that is no detail could lose all its faces.
    bool anyExposed()
    {
        for (int d = 0; d < geometry_.getNumDom(); ++d)
            if (exposed(d) && !isDetail(d)) return true;
        return false;
    }

    // The domains that are no detail and that the batch, tried on a copy, takes away.
    std::vector<int> lostDomains()
    {
        const std::shared_ptr<Geom3Virtual> trial = geom3virtual_cast(geometry_.duplicateVirt());
        vnbase::Prop in = input_(entities_), out;
        std::vector<int> lost;
        if (virtualizeFailed(*trial, in, out)) return lost;
        std::vector<bool> kept(detail_.size(), false);
        const GeomAssoc& map = *trial->getAssocHistory()->getParentMap(0);
        for (const auto& [from, to] : AutomaticVirtualProcess::assocPairs(map, 3))
            if (from >= 0 && static_cast<std::size_t>(from) < kept.size()) kept[static_cast<std::size_t>(from)] = true;
        for (std::size_t d = 0; d < kept.size(); ++d)
            if (!kept[d] && !isDetail(static_cast<int>(d))) lost.push_back(static_cast<int>(d));
        return lost;
    }

    // The batch without the domains' faces and the entities sharing a vertex with them.
    void spare(const std::vector<int>& domains)
    {
        std::vector<bool> sparedFace(static_cast<std::size_t>(geometry_.getNumFac()), false);
        std::vector<bool> sparedVertex(onBatch_.size(), false);
        for (int d : domains)
            for (const auto& [f, side] : facesOf(d)) {
                sparedFace[static_cast<std::size_t>(f)] = true;
                for (const auto& [v, sense] : faceVertices_.at(static_cast<std::size_t>(f)))
                    sparedVertex[static_cast<std::size_t>(v)] = true;
            }
        const auto leftOut = [&](int e) {
            const DomAdj::AdjList& vertices = entityVertices_.at(static_cast<std::size_t>(e));
            return (dim_ == 2 && sparedFace[static_cast<std::size_t>(e)]) ||
                   std::any_of(vertices.begin(), vertices.end(),
                               [&](const auto& v) { return sparedVertex[static_cast<std::size_t>(v.first)]; });
        };
        std::erase_if(entities_, leftOut);
        std::erase_if(reach_, leftOut);
        mark();
    }

    const std::vector<int>& entities() const { return entities_; }

private:
    void mark()
    {
        batchedFace_.assign(static_cast<std::size_t>(geometry_.getNumFac()), false);
        onBatch_.assign(static_cast<std::size_t>(geometry_.getNumVtx()), false);
        for (int e : reach_) {
            if (dim_ == 2) batchedFace_.at(static_cast<std::size_t>(e)) = true;
            for (const auto& [v, sense] : entityVertices_.at(static_cast<std::size_t>(e)))
                onBatch_.at(static_cast<std::size_t>(v)) = true;
        }
    }

    const DomAdj::AdjList& facesOf(int domain) const { return domainFaces_.at(static_cast<std::size_t>(domain) + 1); }

    // Whether every face of the domain lies in the batch or has all its vertices on it: a face
    // with a vertex off the batch stays, and so does its domain.
    bool exposed(int domain) const
    {
        const DomAdj::AdjList& faces = facesOf(domain);
        return std::all_of(faces.begin(), faces.end(), [&](const auto& entry) {
            const auto f = static_cast<std::size_t>(entry.first);
            const DomAdj::AdjList& vertices = faceVertices_.at(f);
            return batchedFace_.at(f) ||
                   (!vertices.empty() && std::all_of(vertices.begin(), vertices.end(), [&](const auto& v) {
                       return onBatch_.at(static_cast<std::size_t>(v.first));
                   }));
        });
    }

    bool isDetail(int domain)
    {
        int& known = detail_.at(static_cast<std::size_t>(domain));
        if (known < 0)
            known = RemoveDetailsCollapseFacThinDom::isDetailDomain(geometry_, domain, measures_, s_) ? 1 : 0;
        return known == 1;
    }

    int dim_;
    std::vector<int> entities_, reach_;
    const BatchInput& input_;
    Geom3Virtual& geometry_;
    RenderingMesh& measures_;
    double s_;
    std::shared_ptr<DomAdj> adj_;
    const DomAdj::AdjLists& entityVertices_;
    const DomAdj::AdjLists& faceVertices_;
    const DomAdj::AdjLists& domainFaces_;
    std::vector<int> detail_;
    std::vector<bool> batchedFace_, onBatch_;
};

}  // namespace

std::vector<int> collapseSparingDomains(int dim, const std::vector<int>& entities, Geom3Virtual& geometry,
                                        RenderingMesh& measures, double s)
{
    const BatchInput input = [dim, s](const std::vector<int>& batch) { return collapseInput(dim, batch, s); };
    return collapseSparingDomains(dim, entities, entities, input, geometry, measures, s);
}

std::vector<int> collapseSparingDomains(int dim, const std::vector<int>& entities, const std::vector<int>& reach,
                                        const BatchInput& input, Geom3Virtual& geometry, RenderingMesh& measures,
                                        double s)
{
    SpareBatch batch(dim, entities, reach, input, geometry, measures, s);
    if (!batch.anyExposed()) return batch.entities();
    // A spared domain keeps every vertex, so each round spares another one; the bound only
    // guards against a collapse that merges beyond its batch.
    for (int round = 0; !batch.entities().empty(); ++round) {
        const std::vector<int> lost = batch.lostDomains();
        if (lost.empty()) break;
        if (round == geometry.getNumDom()) return {};
        batch.spare(lost);
    }
    return batch.entities();
}

}  // namespace vngeom::removedetails_steps
