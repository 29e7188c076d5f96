#include "narrowfaceregionsdetector.h"

#include "domadj.h"
#include "edgeloop.h"
#include "exception.h"
#include "geom3virtual.h"
#include "narrowfailure.h"

#include <memory>

namespace vngeom {

namespace narrowdetector {

void assertionFailure(int line)
{
    throw vnbase::Exception("narrowfaceregionsdetector", line, "TOLVEX_assertion_failure");
}

void require(bool condition, int line)
{
    if (!condition) assertionFailure(line);
}

}  // namespace narrowdetector

namespace {

// The face's boundary loops; none when a vertex has a topology loops cannot represent.
DomAdj::EdgeLoops detectorEdgeLoops(const Geom3Virtual& geom, int face)
{
    try {
        return geom.getDomAdj()->getEdgeLoops(face, false);
    } catch (const vnbase::Exception& e) {
        if (!e.getMessages().empty() && e.getMessage(0) == "Unsupported_topology_at_vertex") return {};
        narrowdetector::assertionFailure(__LINE__);
    }
}

}  // namespace

void initNarrowFaceDetection(NarrowFaceDetection& context, const Geom3Virtual& geom,
                             const vndatacarrier::RenderDrawGeom3D& display, const std::vector<vnvec::DVec3>& coords,
                             int face, const std::vector<std::vector<double>>& arcLengths, double width)
{
    context.geom = &geom;
    context.gscale = geom.getGScale(GeomMesh::FirstBox);
    context.face = face;
    context.width = width;
    context.finder = NarrowPointPairFinder(geom, display, coords, face, arcLengths, width);
    context.loops.clear();
    context.edgeToLoop.clear();
    context.annulusLoopPairs.clear();
    const DomAdj::EdgeLoops loops = detectorEdgeLoops(geom, face);
    // The loops only read the geometry while regions are formed.
    auto* loopGeom = const_cast<Geom3Virtual*>(&geom);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        context.loops.push_back(std::make_shared<EdgeLoop>(loopGeom, face, static_cast<int>(i), loops[i]));
        for (const auto& [edge, dir] : loops[i])
            context.edgeToLoop.emplace(edge, static_cast<int>(i));
    }
}

}  // namespace vngeom
