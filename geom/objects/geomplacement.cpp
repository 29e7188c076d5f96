/*
 * Places geometry by moving, scaling, rotating, mirroring or applying a matrix, and also extracts
 * entities and reads vertex and edge data. The named placements build a Transform, which place
 * conjugates by the optional "coordsys" before applyTransform changes the object, its history and
 * its saved transform, in that order. The matrix overloads skip that conjugation and set no
 * identity history. Splitting rests on extractEntities, whose labels become the association map
 * stored as the history of each piece.
 */
#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <memory>
#include <optional>

namespace {

constexpr const char* GEOMPLACEMENT_SOURCE = "geom";

[[noreturn]] void geomplacementUnsupported(int line)
{
    throw vnbase::Exception(GEOMPLACEMENT_SOURCE, line, "Unsupported_operation_on_this_type_of_object");
}

// m taken in the local system S of "coordsys" when that is present and checked: S m S^-1.
void inCoordSys(vngeom::Transform& m, const vnbase::Prop& opts)
{
    if (!opts.got("coordsys"))
        return;
    const auto system = opts.getArray2DDouble("coordsys");
    if (!system)
        throw vnbase::Exception(GEOMPLACEMENT_SOURCE, __LINE__, "Bad_transformation_inputs");
    const vngeom::Transform s(*system, false);
    // leftMultiplication puts its argument in front, so m becomes S m here; the inverse of S,
    // multiplied from the left by that, gives S m S^-1.
    m.leftMultiplication(s);
    vngeom::Transform conjugated(s);
    conjugated.invert();
    conjugated.leftMultiplication(m);
    m = conjugated;
}

// The object's own transform, the identity history unless flip is empty, and the record of real
// 3D geometry asked for by "saveTransform".
void applyTransform(Geom& g, const vngeom::Transform& m, vnbase::Prop& opts, vnbase::Prop& out,
                    std::optional<bool> flip)
{
    g.transform(m, opts, out);
    if (flip)
        g.setIdentityAssocHistory(*flip);
    // Under place, m already includes the "coordsys" conjugation, so the recorded transform is the
    // one applied. The first two tests must hold before the cast to real 3D geometry.
    if (g.getSDim() == 3 && !g.isVirtualGeom() && opts.got("saveTransform"))
        geom3real_cast(g).setTransformFromParentGeom(m);
}

// A placement: m taken in the "coordsys" system, then applied.
void place(Geom& g, vngeom::Transform& m, vnbase::Prop& opts, vnbase::Prop& out, std::optional<bool> flip)
{
    inCoordSys(m, opts);
    applyTransform(g, m, opts, out, flip);
}

// A fresh set serves as options and results.
std::shared_ptr<Geom> scaledCopy(std::shared_ptr<Geom> copy, Array<double, 2>& factor, Array<double, 2>& center)
{
    vnbase::Prop p;
    copy->scale(factor, center, p, p);
    return copy;
}

}  // namespace

void Geom::move(Array<double, 2>& displacement, vnbase::Prop& opts, vnbase::Prop& out)
{
    vngeom::Transform m(getSDim());
    m.addTranslation(displacement);
    place(*this, m, opts, out, false);
}

void Geom::scale(Array<double, 2>& factor, Array<double, 2>& center, vnbase::Prop& opts, vnbase::Prop& out)
{
    vngeom::Transform m(getSDim());
    // Steps act in the order they are added, which keeps center fixed: with center 2 and factor 3,
    // x = 5 goes to 3, 9 and then 11, while 2 stays at 2.
    m.addNegTranslation(center).addScale(factor).addTranslation(center);
    // With a nonzero "keepassoc" the flip is empty and applyTransform sets no identity history.
    // Otherwise a factor such as (-1, 1, 1) reverses orientation and gives a flipped history.
    const bool keep = opts.got("keepassoc") && opts.getInt("keepassoc") != 0;
    // The flip is read from the map before "coordsys" changes it; conjugation keeps the sign.
    place(*this, m, opts, out, keep ? std::nullopt : std::optional<bool>(!m.isOrientationPreserving()));
}

void Geom::rotate(double angle, Array<double, 2>& center, Array<double, 2>& axis, vnbase::Prop& opts,
                  vnbase::Prop& out)
{
    vngeom::Transform m(getSDim());
    m.addNegTranslation(center).addRotation(angle, axis).addTranslation(center);
    place(*this, m, opts, out, false);
}

void Geom::mirror(Array<double, 2>& point, Array<double, 2>& normal, vnbase::Prop& opts, vnbase::Prop& out)
{
    vngeom::Transform m(getSDim());
    m.addNegTranslation(point);
    // A point object has no coordinates to mirror; its identity history has no boundary to flip.
    if (getSDim() > 0)
        m.addMirror(normal);
    m.addTranslation(point);
    place(*this, m, opts, out, true);
}

void Geom::transform(const Array<double, 2>& matrix, vnbase::Prop& opts, vnbase::Prop& out)
{
    applyTransform(*this, vngeom::Transform(matrix, false), opts, out, std::nullopt);
}

void Geom::transform(const Array<double, 2>& from, const Array<double, 2>& to, vnbase::Prop& opts, vnbase::Prop& out)
{
    vngeom::Transform m(from, false);
    const vngeom::Transform target(to, false);
    // m becomes to * from^-1, which carries the frame from onto the frame to: translations by 1
    // and by 5 give a translation by 4.
    m.invert().leftMultiplication(target);
    applyTransform(*this, m, opts, out, std::nullopt);
}

std::shared_ptr<Geom> Geom::scale(Array<double, 2>& factor, Array<double, 2>& center) const
{
    try {
        return scaledCopy(duplicate(), factor, center);
    } catch (const vnbase::Exception&) {
        // Only an object with a CAD representation gets a second attempt, on a converted geometry
        // made from this object and not from the failed copy; otherwise the error goes on to the
        // caller.
        if (!hasCadRep())
            throw;
    }
    return scaledCopy(geom3_cast(*this).convertToTolvex(), factor, center);
}

std::shared_ptr<Geom> Geom::extractEntities(int dim, const std::vector<int>& ents,
                                            std::shared_ptr<vngeom::GeomAssoc>& assoc) const
{
    const int sdim = getSDim();
    std::vector<int> nIn, nOut;
    getNEntMesh(nIn);
    std::vector<std::vector<int>> labels;
    std::shared_ptr<Geom> extracted = extractEntities(dim, ents, labels);
    extracted->getNEntMesh(nOut);
    if (labels.size() != static_cast<std::size_t>(sdim) + 1)
        throw vnbase::Exception(GEOMPLACEMENT_SOURCE, __LINE__, "Internal_geometry_error");

    auto map = std::make_shared<vngeom::GeomAssoc>(sdim);
    for (int i = 0; i < sdim; ++i)
        map->setAssocMapFromLabels(i, labels[i], nIn[i], nOut[i]);
    // Input domain (0 the exterior) to the output domain that names it.
    const std::vector<int>& domains = labels[sdim];
    // Inverts the domain labels, with 0 for an input domain that no output names: three input
    // domains and labels {0, 3, 1} give {0, 2, 0, 1}. The exterior counts as an entry on both
    // sides, hence the + 1 here and in setAssocMap.
    std::vector<int> image(static_cast<std::size_t>(nIn[sdim]) + 1, 0);
    for (std::size_t j = 1; j < domains.size(); ++j) {
        if (domains[j] < 0 || domains[j] > nIn[sdim])
            throw vnbase::Exception(GEOMPLACEMENT_SOURCE, __LINE__, "Internal_geometry_error");
        image[domains[j]] = static_cast<int>(j);
    }
    map->setAssocMap(sdim, image, nOut[sdim] + 1);
    assoc = map;
    return extracted;
}

void Geom::split(vnbase::Prop&, vnbase::Prop&, std::vector<std::shared_ptr<Geom>>& parts) const
{
    const int t = type;
    // The type serves as the dimension of the entities to split into, so it must lie between 0 and
    // the space dimension.
    if (t < 0 || t > getSDim())
        geomplacementUnsupported(__LINE__);
    std::vector<int> counts;
    getNEnt(counts);
    parts.resize(static_cast<std::size_t>(counts[t]));
    // Domains are numbered from 1 because 0 is the exterior, lower dimensions from 0: two domains
    // are extracted as 1 and 2 into parts 0 and 1.
    const int first = t == getSDim() ? 1 : 0;
    for (int k = 0; k < counts[t]; ++k) {
        std::shared_ptr<vngeom::GeomAssoc> assoc;
        std::shared_ptr<Geom> part = extractEntities(t, {k + first}, assoc);
        part->setAssocHistory(std::make_shared<AssocHistory>(assoc));
        parts[k] = std::move(part);
    }
}

void Geom::vertexDeriv(const Array<int, 1>& vertices, const Array<double, 2>&, int, Array<double, 3>& result)
{
    Array<double, 2> coords;
    getVtxCoord(coords);
    const int sdim = getSDim();
    const int n = getNumEnt(0);
    const std::size_t count = vertices.numel();
    // The result holds the current coordinates, one column for each requested vertex in the order
    // given, with a third extent of 1.
    result.resize(static_cast<std::size_t>(sdim), count, std::size_t{1});
    for (std::size_t i = 0; i < count; ++i) {
        const int v = vertices.data()[i];
        if (v < 0 || v >= n)
            throw vnbase::Exception(GEOMPLACEMENT_SOURCE, __LINE__, "Vertex_index_not_valid", "Vertex", v);
        for (int j = 0; j < sdim; ++j)
            result(j, i, 0) = coords(j, v);
    }
}

void Geom::getLinearEntityDataForEdge(int edge, LinearEntityData& data) const
{
    const int sdim = getSDim();
    if (sdim != 2 && sdim != 3)
        geomplacementUnsupported(__LINE__);
    const double start = 0.0;
    vnvec::DVec3 point, tangent;
    // Evaluates the edge polygon at parameter 0 only, so the line passes through that point along
    // its tangent, which is then scaled to unit length.
    getEdgePolygon(edge, false)->edgeChainEval(1, &start, 1, &point, &tangent, nullptr, nullptr);
    data.point = point;
    data.direction = tangent * (1.0 / tangent.norm());
}
