/*
 * Builds and prints mesh elements as tuples of node numbers, and supplies small symmetric-matrix
 * and projection helpers. Face extraction goes through constant corner tables, so node order
 * carries the orientation. The numeric helpers work in closed form and leave it to callers to pass
 * non-degenerate input.
 */
#include "tqgeom/meshelem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

template <int N>
std::ostream& writeNodes(std::ostream& os, const meshelem_detail::Nodes<N>& e, int split)
{
    os << '(';
    for (int i = 0; i < N; ++i) {
        // Index 0 gets no separator, so a split of 0 means no semicolon; a split of 3 prints a
        // prism as "(0 1 2; 3 4 5)".
        if (i != 0) os << (i == split ? "; " : " ");
        os << e[i];
    }
    return os << ')';
}

template <typename Element, std::size_t F>
void quadOf(const Element& e, const int (&faces)[F][4], int i, MeshQuad& quad)
{
    quad = MeshQuad(e[faces[i][0]], e[faces[i][1]], e[faces[i][2]], e[faces[i][3]]);
}

}  // namespace

MeshPyr::MeshPyr(const MeshTri& t1, const MeshTri& t2, int apex)
{
    n[4] = apex;
    // Finds the corner of t1 that t2 lacks and walks the base quad from it. The triangles must
    // traverse their shared edge in opposite directions: (0 1 2) and (2 1 3) give the base 0 1 3
    // 2.
    for (int i = 0; i < 3; ++i) {
        if (t2.has(t1[i])) continue;
        n[0] = t1[i];
        n[1] = t1[MeshTri::triRot[i]];
        n[2] = n[1] == t2[0] ? t2[1] : n[1] == t2[1] ? t2[2] : t2[0];
        n[3] = t1[MeshTri::triRot[i + 1]];
        return;
    }
}

void MeshPrism::getQuad(int i, MeshQuad& quad) const
{
    static constexpr int faces[3][4] = {{1, 4, 3, 0}, {5, 4, 1, 2}, {3, 5, 2, 0}};
    quadOf(*this, faces, i, quad);
}

void MeshHex::getQuad(int i, MeshQuad& quad) const
{
    // With 4 to 7 above 0 to 3, and 0 to 3 counterclockwise seen from above, each row winds
    // outward; i must be 0 to 5.
    static constexpr int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                        {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    quadOf(*this, faces, i, quad);
}

std::ostream& operator<<(std::ostream& os, const MeshTri& e) { return writeNodes(os, e, 0); }
std::ostream& operator<<(std::ostream& os, const MeshQuad& e) { return writeNodes(os, e, 0); }
std::ostream& operator<<(std::ostream& os, const MeshTet& e) { return writeNodes(os, e, 0); }
std::ostream& operator<<(std::ostream& os, const MeshPyr& e) { return writeNodes(os, e, 0); }
std::ostream& operator<<(std::ostream& os, const MeshPrism& e) { return writeNodes(os, e, 3); }
std::ostream& operator<<(std::ostream& os, const MeshHex& e) { return writeNodes(os, e, 4); }

// Closed trigonometric form of the eigenvalues of a symmetric 3x3 matrix.
double SymMatrix3::eig() const
{
    // Subtracting the mean m makes the diagonal sum to zero; diag(1, 2, 3) gives m = 2 and p =
    // 1/3.
    const double m = (a00 + a11 + a22) / 3;
    const double k00 = a00 - m, k11 = a11 - m, k22 = a22 - m;
    const double p = (k00 * k00 + k11 * k11 + k22 * k22) / 6 + (a01 * a01 + a02 * a02 + a12 * a12) / 3;
    const double detK = k00 * (k11 * k22 - a12 * a12) - a01 * (a01 * k22 - a12 * a02) + a02 * (a01 * a12 - k11 * a02);
    const double q = detK / 2;
    const double r = std::abs(p) > 1e-10 ? std::max(1.0, p * p * p / (q * q)) : 1.0;
    const double root = std::sqrt(r - 1);
    double phi = std::atan(q > 0 ? root : -root) / 3;
    if (phi < 0) phi += std::numbers::pi / 3;
    return m - std::sqrt(p) * (std::cos(phi) + std::numbers::sqrt3 * std::sin(phi));
}

void SymMatrix3::solve(const vnvec::DVec3& b, vnvec::DVec3& x) const
{
    // Cofactors of the symmetric matrix, so six suffice; the determinant must not be zero.
    const double c00 = a11 * a22 - a12 * a12, c01 = a02 * a12 - a01 * a22, c02 = a01 * a12 - a02 * a11;
    const double c11 = a00 * a22 - a02 * a02, c12 = a01 * a02 - a00 * a12, c22 = a00 * a11 - a01 * a01;
    const double det = (a00 * a11 - a01 * a01) * a22 + (2 * a01 * a02 - a00 * a12) * a12 - a02 * a02 * a11;
    x = vnvec::DVec3(c00 * b[0] + c01 * b[1] + c02 * b[2], c01 * b[0] + c11 * b[1] + c12 * b[2],
                     c02 * b[0] + c12 * b[1] + c22 * b[2]) /
        det;
}

void LocalMetric::getInverse(LocalMetric& out) const
{
    const double d = m11 * m22 - m12 * m12;
    // The entries are read before out is assigned, so out may be this object.
    out = LocalMetric(m22 / d, -m12 / d, m11 / d);
}

MeshProjection::MeshProjection(const vnvec::DVec3& n)
{
    const double x2 = n[0] * n[0], y2 = n[1] * n[1], z2 = n[2] * n[2];
    vnvec::DVec3 e;
    // Picks the axis of n's smallest component, which cannot be parallel to a non-zero n; n = (0,
    // 0, 1) takes y, giving t1 = (-1, 0, 0) and t2 = (0, -1, 0).
    if (y2 > x2)
        e[x2 > z2 ? 2 : 0] = 1;
    else
        e[y2 > z2 ? 2 : 1] = 1;
    t1 = vnvec::cross(n, e);
    t2 = vnvec::cross(n, t1);
    t1 /= t1.norm();
    t2 /= t2.norm();
}
