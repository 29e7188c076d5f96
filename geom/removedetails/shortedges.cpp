/*
 * Selects short edges by arc length and supplies the small angle and list helpers used around that
 * choice. Edge numbers are positions in the polygon or mark vector, so these vectors must be
 * indexed by edge.
 */
#include "shortedges.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"

#include <algorithm>

namespace vngeom::removedetails_shortedges {

std::vector<int> shortEdges(const AutomaticVirtualProcess& process,
                            const std::vector<std::shared_ptr<EdgePolygon>>& polygons, double size, bool inclusive)
{
    std::vector<int> edges;
    for (std::size_t e = 0; e < polygons.size(); ++e) {
        const int edge = static_cast<int>(e);
        // The failure test comes before the length is read, so a failed polygon is never measured.
        if (!process.selected(1, edge) || polygons[e]->hasFailure())
            continue;
        const double length = polygons[e]->getArcLength();
        // With size 2.0, an edge of length exactly 2.0 is taken only when inclusive is set.
        if (length < size || (inclusive && length == size))
            edges.push_back(edge);
    }
    return edges;
}

double faceAngleAlong(const Geom3Virtual& geometry, int edge, const DomAdj::AdjList& faces)
{
    removedetails_steps::require(faces.size() == 2, __LINE__);
    std::vector<double> angles;
    // One edge with one face on each side is asked for, hence exactly one angle must come back.
    geometry.edgeMaxFaceAngle({edge}, {faces[0].first}, {faces[1].first}, angles, true);
    removedetails_steps::require(angles.size() == 1, __LINE__);
    return angles[0];
}

std::vector<int> markedEdges(const std::vector<bool>& marks)
{
    std::vector<int> edges;
    for (std::size_t e = 0; e < marks.size(); ++e)
        if (marks[e]) edges.push_back(static_cast<int>(e));
    return edges;
}

double continuationAngle(const AutomaticVirtualProcess& process)
{
    // The larger tolerance wins: 10 and 15 give 15.
    return std::max(process.contAngleTol, process.shortEdgAngleTol);
}

}  // namespace vngeom::removedetails_shortedges
