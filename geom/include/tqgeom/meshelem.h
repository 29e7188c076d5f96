#pragma once

#include "tqgeom/param2d.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <ostream>

namespace meshelem_detail {

// N node indices, zero by default, read and written by index.
template <int N>
struct Nodes {
    int n[N] = {};

    int& operator[](int i) { return n[i]; }
    int operator[](int i) const { return n[i]; }
    // Whether node is one of the nodes.
    bool has(int node) const
    {
        for (int v : n)
            if (v == node) return true;
        return false;
    }
};

}  // namespace meshelem_detail

struct TQGEOM_API MeshTri : meshelem_detail::Nodes<3> {
    // Entry i is the local successor of node i, entry i + 1 the one after it.
    static constexpr int triRot[4] = {1, 2, 0, 1};

    MeshTri() = default;
    MeshTri(int a, int b, int c) : Nodes{{a, b, c}} {}
};

struct TQGEOM_API MeshQuad : meshelem_detail::Nodes<4> {
    MeshQuad() = default;
    MeshQuad(int a, int b, int c, int d) : Nodes{{a, b, c, d}} {}
};

namespace meshelem_detail {

// The face relations of a tetrahedron of type Tet (node 3 on the side of (n1 - n0) x (n2 - n0)
// when positively oriented).
template <typename Tet>
struct TetFaces : Nodes<4> {
    // Per face its three local nodes, outward for a positive tetrahedron, then the opposite node.
    static constexpr int triSides[4][4] = {{0, 2, 1, 3}, {2, 0, 3, 1}, {0, 1, 3, 2}, {1, 2, 3, 0}};
    static constexpr int edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

    TetFaces() = default;
    TetFaces(int a, int b, int c, int d) : Nodes{{a, b, c, d}} {}

    // The node that is not a node of tri.
    int getOpposite(const MeshTri& tri) const
    {
        if (!tri.has(n[0])) return n[0];
        if (!tri.has(n[3])) return n[3];
        if (!tri.has(n[1])) return n[1];
        return n[2];
    }
    // At most one node is missing from other.
    bool hasCommonFace(const Tet& other) const
    {
        int missing = 0;
        for (int v : n)
            if (!other.has(v) && ++missing == 2) return false;
        return true;
    }
    // The face shared with other, in this tetrahedron's outward orientation: the first face
    // whose opposite node other lacks. A tetrahedron with the same four nodes is refused.
    void getCommonFace(const Tet& other, MeshTri& tri) const
    {
        for (const auto& side : triSides) {
            if (other.has(n[side[3]])) continue;
            tri = MeshTri(n[side[0]], n[side[1]], n[side[2]]);
            return;
        }
        throw vnbase::Exception("meshelem", __LINE__, "TOLVEX_assertion_failure", "Tetrahedra with the same nodes");
    }
};

}  // namespace meshelem_detail

struct TQGEOM_API MeshTet : meshelem_detail::TetFaces<MeshTet> {
    using TetFaces::TetFaces;
};

// The same content and face relations as MeshTet, without text output.
struct TQGEOM_API MeshTetCompact : meshelem_detail::TetFaces<MeshTetCompact> {
    using TetFaces::TetFaces;
};

// Four base nodes in cyclic order, then the apex (local node 4).
struct TQGEOM_API MeshPyr : meshelem_detail::Nodes<5> {
    static constexpr int edges[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};

    MeshPyr() = default;
    MeshPyr(int b0, int b1, int b2, int b3, int apex) : Nodes{{b0, b1, b2, b3, apex}} {}
    // The base is the quadrilateral of two triangles that share one edge.
    MeshPyr(const MeshTri& t1, const MeshTri& t2, int apex);

    // Side triangle i, 0 to 3.
    void getTriangle(int i, MeshTri& tri) const { tri = MeshTri(n[i], n[(i + 1) % 4], n[4]); }
};

// Bottom triangle 0, 1, 2 and top triangle 3, 4, 5, node i + 3 above node i.
struct TQGEOM_API MeshPrism : meshelem_detail::Nodes<6> {
    static constexpr int edges[9][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 5}, {5, 3}};

    MeshPrism() = default;
    MeshPrism(int a, int b, int c, int d, int e, int f) : Nodes{{a, b, c, d, e, f}} {}

    // Quadrilateral face i, 0 to 2, outward.
    void getQuad(int i, MeshQuad& quad) const;
    // Local node numbers of the bottom (i = 0) or top triangle, outward.
    void getTri(int i, MeshTri& tri) const { tri = i == 0 ? MeshTri(2, 1, 0) : MeshTri(3, 4, 5); }
};

// Bottom face 0 to 3 and top face 4 to 7, node i + 4 above node i.
struct TQGEOM_API MeshHex : meshelem_detail::Nodes<8> {
    static constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                         {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};

    MeshHex() = default;
    MeshHex(int a, int b, int c, int d, int e, int f, int g, int h) : Nodes{{a, b, c, d, e, f, g, h}} {}

    // Face i, 0 to 5, outward when the bottom face runs counter-clockwise seen from the top.
    void getQuad(int i, MeshQuad& quad) const;
};

TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshTri& e);
TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshQuad& e);
TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshTet& e);
TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshPyr& e);
TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshPrism& e);
TQGEOM_API std::ostream& operator<<(std::ostream& os, const MeshHex& e);

// Symmetric 3x3 matrix, the upper triangle row by row.
struct TQGEOM_API SymMatrix3 {
    double a00 = 0, a01 = 0, a02 = 0, a11 = 0, a12 = 0, a22 = 0;

    SymMatrix3() = default;
    SymMatrix3(double a00_, double a01_, double a02_, double a11_, double a12_, double a22_)
        : a00(a00_), a01(a01_), a02(a02_), a11(a11_), a12(a12_), a22(a22_)
    {
    }

    // The smallest eigenvalue.
    double eig() const;
    // x = A^-1 b; a singular matrix gives non-finite values.
    void solve(const vnvec::DVec3& b, vnvec::DVec3& x) const;
};

// Symmetric 2x2 metric.
struct TQGEOM_API LocalMetric {
    double m11 = 0, m12 = 0, m22 = 0;

    LocalMetric() = default;
    LocalMetric(double m11_, double m12_, double m22_) : m11(m11_), m12(m12_), m22(m22_) {}

    // A singular metric gives non-finite values.
    void getInverse(LocalMetric& out) const;
};

// A mesh point with its surface parameters, 3D point and face number.
struct TQGEOM_API MeshPointV {
    double u = 0, v = 0;
    vnvec::DVec3 x;
    int face = 0;

    MeshPointV() = default;
    MeshPointV(const vngeom::Param2d& p, const vnvec::DVec3& point) : u(p.u), v(p.v), x(point), face(p.face) {}
};

// Two unit vectors orthogonal to each other and to a direction.
struct TQGEOM_API MeshProjection {
    vnvec::DVec3 t1, t2;

    MeshProjection() = default;
    // A zero direction gives non-finite values.
    explicit MeshProjection(const vnvec::DVec3& n);
};
