#include "geominfo.h"

#include "exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

[[noreturn]] void geominfoSizeError(int line)
{
    throw vnbase::Exception("geominfo", line, "Incorrect_size_of_input_argument");
}

vnvec::DVec3 geominfoColumn(const Array<double, 3>& D, std::size_t i, std::size_t k)
{
    return {D(0, i, k), D(1, i, k), D(2, i, k)};
}

// Unit du x dv (zero stays zero), negated for a negative sense.
template <typename Store>
void geominfoFaceNormals(const Array<double, 3>& D, const std::vector<int>& senses, Store&& store)
{
    const std::size_t n = D.dim(1);
    if (senses.size() < n)
        geominfoSizeError(__LINE__);
    for (std::size_t i = 0; i < n; ++i) {
        vnvec::DVec3 normal = cross(geominfoColumn(D, i, 1), geominfoColumn(D, i, 2));
        const double length = normal.norm();
        if (length > 0)
            normal /= length;
        if (senses[i] < 0)
            normal = -normal;
        store(i, normal);
    }
}

void geominfoCheckFaceArray(const Array<double, 3>& D)
{
    if (D.dim(0) != 3 || D.dim(2) <= 2)
        geominfoSizeError(__LINE__);
}

}  // namespace

void evalCurv(const Array<double, 3>& D, Array<double, 1>& curv)
{
    const std::size_t sdim = D.dim(0);
    if ((sdim != 2 && sdim != 3) || D.dim(2) != 3)
        geominfoSizeError(__LINE__);
    const std::size_t n = D.dim(1);
    curv.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (sdim == 2) {
            const double x1 = D(0, i, 1), y1 = D(1, i, 1), x2 = D(0, i, 2), y2 = D(1, i, 2);
            curv(i) = std::abs(x1 * y2 - y1 * x2) / std::pow(x1 * x1 + y1 * y1, 1.5);
        } else {
            const vnvec::DVec3 first = geominfoColumn(D, i, 1);
            const double speed = first.norm();
            curv(i) = cross(first, geominfoColumn(D, i, 2)).norm() / (speed * speed * speed);
        }
    }
}

void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses, std::vector<vnvec::DVec3>& normals)
{
    geominfoCheckFaceArray(D);
    normals.resize(D.dim(1));
    geominfoFaceNormals(D, senses, [&](std::size_t i, const vnvec::DVec3& normal) { normals[i] = normal; });
}

void evalFaceNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals)
{
    geominfoCheckFaceArray(D);
    normals.resize(std::size_t{3}, D.dim(1));
    geominfoFaceNormals(D, senses, [&](std::size_t i, const vnvec::DVec3& normal) {
        for (int c = 0; c < 3; ++c)
            normals(c, i) = normal[c];
    });
}

void evalEdgeNormal(const Array<double, 3>& D, const std::vector<int>& senses, Array<double, 2>& normals)
{
    const std::size_t n = D.dim(1);
    if (D.dim(0) != 2 || D.dim(2) < 2 || senses.size() < n)
        geominfoSizeError(__LINE__);
    normals.resize(std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = senses[i];
        const double nx = -s * D(1, i, 1), ny = s * D(0, i, 1);
        const double length = std::hypot(nx, ny);
        normals(0, i) = nx / length;
        normals(1, i) = ny / length;
    }
}

void evalVertexNormal(const Array<double, 3>& D, Array<double, 2>& normals)
{
    if (D.dim(0) != 1)
        geominfoSizeError(__LINE__);
    normals.resize(std::size_t{1}, D.dim(1));
    std::fill_n(normals.data(), normals.numel(), 1.0);
}

void evalFirstFundamentalForm(const std::vector<vnvec::DVec3>& du, const std::vector<vnvec::DVec3>& dv,
                              Array<double, 3>& I)
{
    const std::size_t n = du.size();
    if (dv.size() != n)
        geominfoSizeError(__LINE__);
    I.resize(std::size_t{2}, std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        I(0, 0, i) = dot(du[i], du[i]);
        I(0, 1, i) = I(1, 0, i) = dot(du[i], dv[i]);
        I(1, 1, i) = dot(dv[i], dv[i]);
    }
}

void evalSecondFundamentalForm(std::vector<vnvec::DVec3> du, std::vector<vnvec::DVec3> dv,
                               std::vector<vnvec::DVec3> duu, std::vector<vnvec::DVec3> duv,
                               std::vector<vnvec::DVec3> dvv, Array<double, 3>& II)
{
    const std::size_t n = du.size();
    if (dv.size() != n || duu.size() != n || duv.size() != n || dvv.size() != n)
        geominfoSizeError(__LINE__);
    II.resize(std::size_t{2}, std::size_t{2}, n);
    for (std::size_t i = 0; i < n; ++i) {
        vnvec::DVec3 normal = cross(du[i], dv[i]);
        normal /= normal.norm();
        II(0, 0, i) = dot(normal, duu[i]);
        II(0, 1, i) = II(1, 0, i) = dot(normal, duv[i]);
        II(1, 1, i) = dot(normal, dvv[i]);
    }
}

namespace {

// The unit eigenvector of W for eigenvalue k, from the longer of its two candidates.
void geominfoEigenvector(const double (&W)[2][2], double k, Array<double, 2>& dirs, int column)
{
    const double a0 = W[0][1], a1 = k - W[0][0];
    const double b0 = k - W[1][1], b1 = W[1][0];
    const double la = std::hypot(a0, a1), lb = std::hypot(b0, b1);
    if (la >= lb) {
        dirs(0, column) = a0 / la;
        dirs(1, column) = a1 / la;
    } else {
        dirs(0, column) = b0 / lb;
        dirs(1, column) = b1 / lb;
    }
}

}  // namespace

void evalPrincipalCurvatures(const Array<double, 3>& I, const Array<double, 3>& II, bool withDirections,
                             std::vector<std::pair<double, double>>& curvatures,
                             std::vector<Array<double, 2>>& directions)
{
    const std::size_t n = I.dim(2);
    if (II.dim(2) != n || I.dim(0) != 2 || I.dim(1) != 2 || II.dim(0) != 2 || II.dim(1) != 2)
        geominfoSizeError(__LINE__);
    curvatures.resize(n);
    if (withDirections)
        directions.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double E = I(0, 0, i), F = I(0, 1, i), G = I(1, 1, i);
        const double L = II(0, 0, i), M = II(0, 1, i), N = II(1, 1, i);
        const double det = E * G - F * F;
        const double W[2][2] = {{-(G * L - F * M) / det, -(G * M - F * N) / det},
                                {-(E * M - F * L) / det, -(E * N - F * M) / det}};
        double k1 = W[0][0], k2 = W[1][1];
        const double ratio = std::max(std::abs(W[0][1]), std::abs(W[1][0])) /
                             std::max(std::abs(W[0][0]), std::abs(W[1][1]));
        const bool diagonal = !(ratio > 1e-12);
        if (!diagonal) {
            const double A = (W[0][0] + W[1][1]) / 2;
            const double disc = A * A - (W[0][0] * W[1][1] - W[0][1] * W[1][0]);
            const double B = disc > 0 ? std::sqrt(disc) : 0.0;
            k1 = A + B;
            k2 = A - B;
        }
        if (withDirections) {
            Array<double, 2>& dirs = directions[i];
            dirs.resize(2, 2);
            if (diagonal) {
                dirs(0, 0) = dirs(1, 1) = 1;
                dirs(0, 1) = dirs(1, 0) = 0;
            } else {
                geominfoEigenvector(W, k1, dirs, 0);
                geominfoEigenvector(W, k2, dirs, 1);
            }
        }
        curvatures[i] = {std::abs(k1), std::abs(k2)};
    }
}
