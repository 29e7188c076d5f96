#include "tablesolidify.h"

#include "tablefacegeometry.h"

#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

using vnvec::DVec3;
using FaceUses = std::vector<std::vector<std::pair<int, int>>>;

[[noreturn]] void solidifyRefused(int line, const std::string& why)
{
    throw vnbase::Exception("tablesolidify", line, "Unsupported_operation_on_this_type_of_object",
                            "solidify: " + why);
}

bool freeFace(const PartTables::Face& face)
{
    return face.up <= 0 && face.down <= 0;
}

// Per edge the (face, code) pairs of the free faces whose boundary runs along it.
FaceUses freeFaceUses(const PartTables& t)
{
    FaceUses uses(t.edges.size());
    for (std::size_t f = 0; f < t.faces.size(); ++f)
        if (freeFace(t.faces[f]))
            for (const auto& [e, code] : t.faces[f].edges)
                if (code == 1 || code == -1)
                    uses[static_cast<std::size_t>(e)].emplace_back(static_cast<int>(f), code);
    return uses;
}

struct Shell {
    std::vector<int> faces;
    // Per face of the shell, +1 or -1: the boundary direction that makes the shell consistent.
    std::vector<int> turn;
    bool closed = true;
};

// The free faces connected to first through shared edges (marked in seen), and whether every
// edge of theirs runs along exactly two of them.
Shell shellFrom(const PartTables& t, const FaceUses& uses, int first, std::vector<char>& seen)
{
    Shell shell;
    seen[static_cast<std::size_t>(first)] = 1;
    shell.faces.push_back(first);
    for (std::size_t next = 0; next < shell.faces.size(); ++next)
        for (const auto& [e, code] : t.faces[static_cast<std::size_t>(shell.faces[next])].edges) {
            if (code != 1 && code != -1)
                continue;
            const auto& along = uses[static_cast<std::size_t>(e)];
            shell.closed = shell.closed && along.size() == 2;
            for (const auto& use : along)
                if (!seen[static_cast<std::size_t>(use.first)]) {
                    seen[static_cast<std::size_t>(use.first)] = 1;
                    shell.faces.push_back(use.first);
                }
        }
    return shell;
}

// Turns the faces of the closed shell so that the two faces along each edge run it in opposite
// directions; refused when no such turn exists.
void orientShell(const PartTables& t, const FaceUses& uses, Shell& shell)
{
    std::vector<int> turnOf(t.faces.size(), 0);
    turnOf[static_cast<std::size_t>(shell.faces.front())] = 1;
    for (int f : shell.faces)
        for (const auto& [e, code] : t.faces[static_cast<std::size_t>(f)].edges) {
            if (code != 1 && code != -1)
                continue;
            const auto& along = uses[static_cast<std::size_t>(e)];
            const auto [g, other] = along[0] == std::pair(f, code) ? along[1] : along[0];
            const int wanted = -turnOf[static_cast<std::size_t>(f)] * code * other;
            int& turn = turnOf[static_cast<std::size_t>(g)];
            if (turn != 0 && turn != wanted)
                solidifyRefused(__LINE__, "a shell that cannot be oriented");
            turn = wanted;
        }
    for (int f : shell.faces)
        shell.turn.push_back(turnOf[static_cast<std::size_t>(f)]);
}

// The points of the edge from its start vertex to its end vertex.
std::vector<DVec3> edgePoints(const PartTables& t, const PartTables::Edge& edge)
{
    if (!isStraightEdge(edge) && edge.curve3)
        solidifyRefused(__LINE__, "a curved edge");
    std::vector<DVec3> points{t.vertices[static_cast<std::size_t>(edge.start)].coord};
    points.insert(points.end(), edge.polyline.begin(), edge.polyline.end());
    points.push_back(t.vertices[static_cast<std::size_t>(edge.end)].coord);
    return points;
}

// Twice the vector area the face's boundary encloses, oriented by its edge codes, and a point on
// the face; refused unless the face is planar.
std::pair<DVec3, DVec3> doubleAreaOf(const PartTables& t, const PartTables::Face& face)
{
    if (!dynamic_cast<const TolvexPlane*>(face.surface.get()))
        solidifyRefused(__LINE__, "a face that is not planar");
    DVec3 area(0, 0, 0), at(0, 0, 0);
    for (const auto& [e, code] : face.edges) {
        if (code != 1 && code != -1)
            continue;
        const std::vector<DVec3> points = edgePoints(t, t.edges[static_cast<std::size_t>(e)]);
        at = points.front();
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            area += static_cast<double>(code) * cross(points[i], points[i + 1]);
    }
    return {area, at};
}

// The faces' up or down side towards the inside of the closed shell put into domain.
void fillShell(PartTables& t, const Shell& shell, int domain)
{
    std::vector<DVec3> areas;
    double volume = 0, scale = 0;
    for (std::size_t k = 0; k < shell.faces.size(); ++k) {
        const auto [area, at] = doubleAreaOf(t, t.faces[static_cast<std::size_t>(shell.faces[k])]);
        areas.push_back(static_cast<double>(shell.turn[k]) * area);
        volume += dot(at, areas.back());
        scale += area.norm() * at.norm();
    }
    if (std::abs(volume) <= 1e-12 * scale)
        solidifyRefused(__LINE__, "a shell that encloses no volume");
    for (std::size_t k = 0; k < shell.faces.size(); ++k) {
        PartTables::Face& face = t.faces[static_cast<std::size_t>(shell.faces[k])];
        const bool upOutside = (dot(upSideNormal(face), areas[k]) > 0) == (volume > 0);
        (upOutside ? face.down : face.up) = domain;
    }
}

// Whether some vertex that is not on the shell lies inside the shell's box by more than tol.
bool enclosesOthers(const PartTables& t, const Shell& shell, double tol)
{
    std::vector<char> onShell(t.vertices.size(), 0);
    std::vector<char> shellFace(t.faces.size(), 0);
    for (int f : shell.faces) {
        shellFace[static_cast<std::size_t>(f)] = 1;
        for (const auto& edgeCode : t.faces[static_cast<std::size_t>(f)].edges) {
            const PartTables::Edge& edge = t.edges[static_cast<std::size_t>(edgeCode.first)];
            onShell[static_cast<std::size_t>(edge.start)] = onShell[static_cast<std::size_t>(edge.end)] = 1;
        }
    }
    DVec3 lo(0, 0, 0), hi(0, 0, 0);
    bool first = true;
    for (std::size_t v = 0; v < t.vertices.size(); ++v)
        if (onShell[v]) {
            for (int i = 0; i < 3; ++i) {
                lo[i] = first ? t.vertices[v].coord[i] : std::min(lo[i], t.vertices[v].coord[i]);
                hi[i] = first ? t.vertices[v].coord[i] : std::max(hi[i], t.vertices[v].coord[i]);
            }
            first = false;
        }
    for (std::size_t v = 0; v < t.vertices.size(); ++v) {
        const PartTables::Vertex& vertex = t.vertices[v];
        if (onShell[v] || (vertex.face >= 0 && shellFace[static_cast<std::size_t>(vertex.face)]))
            continue;
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && vertex.coord[i] > lo[i] + tol && vertex.coord[i] < hi[i] - tol;
        if (inside)
            return true;
    }
    return false;
}

}  // namespace

PartTables solidified(const PartTables& t, double tol)
{
    PartTables result = t;
    const FaceUses uses = freeFaceUses(t);
    std::vector<char> seen(t.faces.size(), 0);
    for (std::size_t f = 0; f < t.faces.size(); ++f) {
        if (!freeFace(t.faces[f]) || seen[f])
            continue;
        Shell shell = shellFrom(t, uses, static_cast<int>(f), seen);
        if (!shell.closed)
            continue;
        orientShell(t, uses, shell);
        if (enclosesOthers(t, shell, tol))
            solidifyRefused(__LINE__, "a shell around other entities");
        fillShell(result, shell, ++result.numDomains);
    }
    return result;
}

}  // namespace tqtolvexgeom
