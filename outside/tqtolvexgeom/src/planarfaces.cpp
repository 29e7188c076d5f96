/*
 * Flattens the planar faces of a 3D part into the domains of a 2D part, using the coordinates of a
 * work plane. The options give the frame, every vertex is projected into it, every edge becomes a
 * straight 2D line, and face k becomes domain k + 1. Edges are created with no domain on either
 * side; the pass over the faces then fills in the sides. Curved edges and non-planar faces are
 * refused with an exception.
 */
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"

#include "tqarray/array.h"
#include "tqgeom/istraight.h"
#include "tqutil/exception.h"

#include <memory>
#include <string>
#include <utility>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;

// The caller passes its own __LINE__, so the exception points at the check that failed rather than
// at this helper.
[[noreturn]] void planarfacesRefuse(int line, const std::string& detail)
{
    throw vnbase::Exception("planarfaces", line, "Unsupported_operation_on_this_type_of_object",
                            "createFromPlanarFaces: " + detail);
}

// The work plane's origin and its axes e1, e2 and normal n.
struct PlanarfacesFrame {
    DVec3 origin;
    DVec3 e1, e2, n;

    // The component along n is dropped, so points off the work plane are projected onto it at
    // right angles.
    DVec2 coordinates(const DVec3& p) const { return {dot(p - origin, e1), dot(p - origin, e2)}; }
};

PlanarfacesFrame planarfacesFrame(vnbase::Prop& opts)
{
    Array<double, 2> workPlane, frame;
    Geom3Part::getWorkPlane(opts, workPlane);
    PlanarfacesFrame f;
    Geom3Part::interpretWorkPlane(workPlane, frame, f.origin, 1e-10);
    const auto column = [&frame](int c) { return DVec3(frame(0, c), frame(1, c), frame(2, c)); };
    f.e1 = column(0);
    f.e2 = column(1);
    f.n = column(2);
    return f;
}

bool planarfacesStraight(const PartTables::Edge& e)
{
    // An edge without a curve is straight unless it carries a polyline.
    return e.curve3 ? dynamic_cast<const IStraight*>(e.curve3.get()) != nullptr : e.polyline.empty();
}

// Whether the face's up side (its surface normal times its sense) points along n.
bool planarfacesUpAlong(const PartTables::Face& face, const DVec3& n)
{
    DVec3 point, xu, xv;
    // The normal is taken from the first derivatives at the middle of the face's parameter range.
    face.surface->evalDeriv(1, &point, &xu, &xv, nullptr, nullptr, nullptr, 0.5 * (face.umin + face.umax),
                            0.5 * (face.vmin + face.vmax));
    return dot(vnvec::cross(xu, xv), n) * face.sense > 0;
}

// The 2D tables of the source's faces in the frame.
PartTables planarfacesTables(const PartTables& source, const PlanarfacesFrame& f)
{
    PartTables t;
    t.sdim = 2;
    for (const PartTables::Vertex& v : source.vertices) {
        const DVec2 p = f.coordinates(v.coord);
        // Face indices start at 0 but domains at 1, so a vertex in face 2 goes to region 3 and one
        // in no face to region 0.
        t.vertices.push_back({{p.x(), p.y(), 0.0}, v.face >= 0 ? v.face + 1 : 0});
    }
    for (std::size_t e = 0; e < source.edges.size(); ++e) {
        const PartTables::Edge& edge = source.edges[e];
        if (!planarfacesStraight(edge))
            planarfacesRefuse(__LINE__, "edge " + std::to_string(e) + " is not straight");
        const DVec2 a = f.coordinates(source.vertices[edge.start].coord);
        const DVec2 b = f.coordinates(source.vertices[edge.end].coord);
        // The line is rebuilt from the projected end points, so its range is the projected length
        // and not the source edge's t0 to t1.
        t.edges.push_back(tqtolvexgeom::edge2(edge.start, edge.end, std::make_shared<TolvexLine2>(a, b), 0.0,
                                              (b - a).norm(), 0, 0));
    }
    for (std::size_t k = 0; k < source.faces.size(); ++k) {
        const PartTables::Face& face = source.faces[k];
        if (!dynamic_cast<const TolvexPlane*>(face.surface.get()))
            planarfacesRefuse(__LINE__, "face " + std::to_string(k) + " is not planar");
        const int domain = static_cast<int>(k) + 1;
        const bool upAlong = planarfacesUpAlong(face, f.n);
        for (const auto& [e, code] : face.edges) {
            PartTables::Edge& edge = t.edges[e];
            // Seen along n, code 1 puts the face on the edge's left, which is down; a face whose
            // up side points against n is seen from behind, so the sides swap. Code 1 with upAlong
            // false therefore sets up, and code 2, an edge inside the face, sets both.
            if (code == 2 || (code == 1) == upAlong)
                edge.down = domain;
            if (code == 2 || (code == 1) != upAlong)
                edge.up = domain;
        }
    }
    t.numDomains = static_cast<int>(source.faces.size());
    return t;
}

}  // namespace

void Tolvex2Part::createFromPlanarFaces(const Geom3Part& source, vnbase::Prop& opts)
{
    const auto* part = dynamic_cast<const Tolvex3Part*>(&source);
    if (!part)
        planarfacesRefuse(__LINE__, "the source is not a stand-in part");
    // The new tables are complete before the old ones are replaced, so a refusal leaves this
    // part's tables as they were.
    replaceTables(planarfacesTables(part->getTables(), planarfacesFrame(opts)), nullptr);
    init(-1, source.getGTol(), source.getResTol());
    updateType();
}
