#pragma once

#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <utility>
#include <vector>

class AssocHistory;
class Geom;
class Geom2Real;
class Geom3Real;
namespace vngeom {
class GeomAssoc;
}

// The mixin of real (boundary-represented) 2D and 3D geometry; the view is a base subobject
// of the object, sharing its lifetime.
//
// Entity mappings, the plain form of one association map: per dimension 0 .. sdim one element
// per input entity, a (output entity, direction) pair or a list of them. An input entity
// without output is (-1, +1), or an empty list. Domains are numbered from 0: the exterior of
// the map's top dimension is left out and every domain label shifted down by one.
class TQGEOM_API GeomReal {
public:
    using Mapping = std::vector<std::vector<std::pair<int, vngeom::Direction>>>;
    // [parent][dimension][input entity], the outputs of each input entity.
    using MultiMapping = std::vector<std::vector<std::vector<vngeom::DomAdj::EdgeChain>>>;

    virtual ~GeomReal() = 0;
    // The object that carries the mixin.
    virtual Geom& geomReal() = 0;
    virtual const Geom& geomReal() const = 0;
    // Partitions one edge at the parameter values.
    virtual void partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                            std::vector<int>& newVertices, std::vector<int>& newEdges) = 0;
    virtual std::shared_ptr<Geom> extractEntitiesExplicit(const std::vector<std::vector<int>>& ents,
                                                          std::vector<std::vector<int>>& maps,
                                                          std::vector<std::vector<int>>& domMaps) const = 0;

    // The single-output mapping of parent 0; a later entry for an input overwrites an earlier.
    static void getRealOpSingleInputAssoc(const AssocHistory& history, Mapping& out);
    // The multi-output mapping of every parent, parentAdj holding one adjacency per parent and
    // resultAdj the result's. The output edges of one input edge are listed as chains, one per
    // connected piece in component order, each starting at the end the map's direction for its
    // first edge selects. With orient every list is turned so that it runs from the image of
    // the input edge's start: "Internal_geometry_error" when its edges disagree about that,
    // "TOLVEX_assertion_failure" when none tells or the vertex lists are not as expected. A
    // failure leaves out partly filled.
    static void getRealOpMultipleInputAssoc(const AssocHistory& history,
                                            const std::vector<std::shared_ptr<vngeom::DomAdj>>& parentAdj,
                                            const vngeom::DomAdj& resultAdj, bool orient, MultiMapping& out);
    // The one-to-one map of a plain mapping: image[d][i] the output of input i (negative: none),
    // nOut[d] the output count; a domain without output maps onto the exterior.
    static std::shared_ptr<vngeom::GeomAssoc> geomAssocFromMapping(const std::vector<std::vector<int>>& image,
                                                                  const std::vector<int>& nOut);
};

// A non-virtual object of space dimension 2 or 3 as its GeomReal base; "Internal_geometry_error"
// with "Real geometry object expected" otherwise, and the failure of geom2real_cast or
// geom3real_cast for an object of another class. The shared form shares ownership.
TQGEOM_API const GeomReal& geomreal_cast(const Geom& geom);
TQGEOM_API std::shared_ptr<GeomReal> geomreal_cast(const std::shared_ptr<Geom>& geom);
TQGEOM_API GeomReal* geomreal_cast(Geom2Real& geom);
TQGEOM_API GeomReal* geomreal_cast(Geom3Real& geom);

// The real geometry of a virtual operation, copied on first change: get() is the installed
// copy or else the wrapped object, which the caller keeps alive and which is never changed
// through the wrapper.
class TQGEOM_API GeomRealCopyWrapper {
public:
    explicit GeomRealCopyWrapper(GeomReal& real) : wrapped_(&real) {}

    GeomReal& get() const { return copy_ ? *copy_ : *wrapped_; }
    // Empty until a copy is installed.
    const std::shared_ptr<GeomReal>& getCopy() const { return copy_; }
    void setCopy(const std::shared_ptr<GeomReal>& copy) { copy_ = copy; }
    // The installed copy; without one, a duplicate of get() is installed first.
    GeomReal& ensureCopy();

private:
    GeomReal* wrapped_;
    std::shared_ptr<GeomReal> copy_;
};
