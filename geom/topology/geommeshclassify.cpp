/*
 * Groups straight edges by common line and flat faces by common plane. One overload compares each
 * entity with the representatives found so far and opens a new class when none fits; the other
 * runs it and stores the outcome as properties.
 */
#include "tqgeom/geommesh.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <cmath>
#include <vector>

namespace {

constexpr double classTol = 1e-4;
// Ten times the double machine epsilon: a shorter offset is used unscaled.
constexpr double offsetEps = 2.220446049250313e-15;

// Scaling makes the tests below depend on the angle of the offset, not on the distance. For
// coinciding points the offset stays tiny and passes both tests.
vnvec::DVec3 unitOffset(const LinearEntityData& a, const LinearEntityData& b)
{
    vnvec::DVec3 u = a.point - b.point;
    const double length = u.norm();
    return length > offsetEps ? u / length : u;
}

// Opposite directions also match, since only the length of the cross product counts.
bool sameLine(const LinearEntityData& a, const LinearEntityData& b, double tol)
{
    return cross(a.direction, b.direction).norm() < tol && cross(a.direction, unitOffset(a, b)).norm() < tol;
}

// Here direction is the plane's normal, so the offset has to be perpendicular to it.
bool samePlane(const LinearEntityData& a, const LinearEntityData& b, double tol)
{
    return cross(a.direction, b.direction).norm() < tol && std::abs(dot(a.direction, unitOffset(a, b))) < tol;
}

std::vector<double> firstComponents(const vnvec::DVec3& v, int n)
{
    std::vector<double> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[i] = v[i];
    return out;
}

}  // namespace

void GeomMesh::classifyLinearEntities(int edim, const std::vector<int>& entities, std::vector<int>& partition,
                                      std::vector<LinearEntityData>& classes) const
{
    const int sdim = getSDim();
    if ((sdim != 2 && sdim != 3) || (edim != 1 && edim != 2) || edim >= sdim)
        throw vnbase::Exception("geommesh", __LINE__, "Unsupported_operation_on_this_type_of_object");
    // Entities that are not linear keep -1. A line, a curve, the same line again and a different
    // line give 0, -1, 0, 1.
    partition.assign(entities.size(), -1);
    classes.clear();
    const auto same = edim == 1 ? sameLine : samePlane;
    LinearEntityData d;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (!isEntityLinear(edim, entities[i]))
            continue;
        getLinearEntityData(edim, entities[i], d);
        // The search does not stop at a match, so the last fitting class wins.
        for (std::size_t k = 0; k < classes.size(); ++k)
            if (same(d, classes[k], classTol))
                partition[i] = static_cast<int>(k);
        if (partition[i] == -1) {
            partition[i] = static_cast<int>(classes.size());
            classes.push_back(d);
        }
    }
}

void GeomMesh::classifyLinearEntities(int edim, const std::vector<int>& entities, vnbase::Prop& out) const
{
    const int sdim = getSDim();
    std::vector<int> partition;
    std::vector<LinearEntityData> classes;
    classifyLinearEntities(edim, entities, partition, classes);
    std::vector<std::vector<double>> points, directions;
    for (const auto& c : classes) {
        points.push_back(firstComponents(c.point, sdim));
        directions.push_back(firstComponents(c.direction, sdim));
    }
    out.setInt("classifyplanar.numpartitions", static_cast<int>(classes.size()));
    out.setVectorInt("classifyplanar.partition", partition);
    out.setVector2Double("classifyplanar.points", points);
    out.setVector2Double("classifyplanar.directions", directions);
}
