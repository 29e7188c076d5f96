/*
 * Computes an affine map from three point pairs and collects such pairs from the vertex map. Two
 * sides of each triangle and a normal form a source and a destination frame; setFrameRows stores
 * the sides, and solveFrames adds the normals and solves for transfMatr and translVect. The frame
 * matrices are shared scratch members, so setFrameRows has to run before solveFrames. The two
 * compute methods first check that the triangles are similar and differ in their input form and in
 * whether they fill transfKey.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"
#include "tqgeom/geommesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vngeom {

namespace {

using vnvec::DVec3;

DVec3 copymapping3Point(const double* p) { return {p[0], p[1], p[2]}; }

// The scale tolerance min(100 r, 0.01) of the geometry's resolution tolerance r.
double copymapping3ScaleTol(const GeomMesh& g) { return std::min(100 * g.getResTol(), 0.01); }

// Whether the angles between u1, u2 and between w1, w2 have cosines within 0.01 (false for a
// zero side).
bool copymapping3SameAngle(const DVec3& u1, const DVec3& u2, const DVec3& w1, const DVec3& w2)
{
    // A zero side gives 0/0, a NaN, for which the comparison below is false.
    const double cosS = dot(u1, u2) / std::sqrt(u1.norm2() * u2.norm2());
    const double cosD = dot(w1, w2) / std::sqrt(w1.norm2() * w2.norm2());
    // The same cosine tolerance means different angles: about 0.6 degrees near a right angle, but
    // about 8 degrees near 0.
    return std::abs(cosS - cosD) <= 0.01;
}

}  // namespace

void CopyMapping3::setFrameRows(const DVec3& a1, const DVec3& a2, const DVec3& b1, const DVec3& b2)
{
    for (int j = 0; j < 3; ++j) {
        srcFrameMat(0, j) = a1[j];
        srcFrameMat(1, j) = a2[j];
        dstFrameMat(0, j) = b1[j];
        dstFrameMat(1, j) = b2[j];
    }
}

// Finds A with A s = d for the three rows s of the source frame and d of the destination frame.
// Written in rows this is S A^T = D, so A^T is the inverse of S times D. False means a singular
// source frame, with transfMatr and translVect untouched.
bool CopyMapping3::solveFrames(const DVec3& srcNormal, const DVec3& dstNormal, const DVec3& srcAnchor,
                               const DVec3& dstAnchor)
{
    for (int j = 0; j < 3; ++j) {
        srcFrameMat(2, j) = srcNormal[j];
        dstFrameMat(2, j) = dstNormal[j];
    }
    const Array<double, 2>& S = srcFrameMat;
    const double det = S(0, 0) * S(1, 1) * S(2, 2) + S(0, 1) * S(1, 2) * S(2, 0) + S(0, 2) * S(1, 0) * S(2, 1) -
                       S(0, 2) * S(1, 1) * S(2, 0) - S(0, 0) * S(1, 2) * S(2, 1) - S(0, 1) * S(1, 0) * S(2, 2);
    if (det == 0)
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cyclic indices bring the cofactor's sign with them: for i = 0, j = 1 the result
            // is S(1,2) S(2,0) - S(1,0) S(2,2), with no extra factor -1.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            frameAdjMat(i, j) = S(i1, j1) * S(i2, j2) - S(i1, j2) * S(i2, j1);
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            frameInvMat(i, j) = frameAdjMat(j, i) / det;
    transfMatr.assign(3, std::vector<double>(3, 0.0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                transfMatr[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] +=
                    frameInvMat(i, k) * dstFrameMat(k, j);
    translVect.assign(3, 0.0);
    for (std::size_t i = 0; i < 3; ++i)
        translVect[i] = dstAnchor[static_cast<int>(i)] - transfMatr[i][0] * srcAnchor.x() -
                        transfMatr[i][1] * srcAnchor.y() - transfMatr[i][2] * srcAnchor.z();
    return true;
}

// Each array holds three points as nine consecutive doubles. transfKey is not set here.
bool CopyMapping3::computeTransformation(const double* srcPts, const double* dstPts, bool mirror)
{
    const DVec3 p0 = copymapping3Point(srcPts), q0 = copymapping3Point(dstPts);
    const DVec3 a1 = copymapping3Point(srcPts + 3) - p0, a2 = copymapping3Point(srcPts + 6) - p0;
    const DVec3 b1 = copymapping3Point(dstPts + 3) - q0, b2 = copymapping3Point(dstPts + 6) - q0;
    const double k1 = b1.norm2() / a1.norm2();
    const double k2 = b2.norm2() / a2.norm2();
    // Here squared scales are compared. A resolution tolerance of 1e-6 allows a difference of
    // 1e-4, and from 1e-4 on the cap 0.01 holds.
    if (!(std::abs(k2 - k1) <= copymapping3ScaleTol(dstGeom)) || !copymapping3SameAngle(a1, a2, b1, b2))
        return false;
    setFrameRows(a1, a2, b1, b2);
    // A cross product grows with the square of the scale, a mapped normal only with the scale. At
    // scale 2 a source normal of length 1 faces a destination cross product of length 4, and
    // dividing by 2 gives the required 2.
    const DVec3 nD = (mirror ? -cross(b1, b2) : cross(b1, b2)) / std::sqrt(k1);
    return solveFrames(cross(a1, a2), nD, p0, q0);
}

bool CopyMapping3::computeTripleTransformation(const DVec3& srcA, const DVec3& srcB, const DVec3& srcC,
                                               const DVec3& dstA, const DVec3& dstB, const DVec3& dstC, bool mirror)
{
    const DVec3 a1 = srcB - srcA, a2 = srcC - srcA, b1 = dstB - dstA, b2 = dstC - dstA;
    const double w = std::sqrt(b1.norm2() / a1.norm2());
    if (!(std::abs(std::sqrt(b2.norm2() / a2.norm2()) - w) <= copymapping3ScaleTol(dstGeom)) ||
        !copymapping3SameAngle(a1, a2, b1, b2))
        return false;
    setFrameRows(a1, a2, b1, b2);
    // Negating the source normal yields the same reflection as negating the destination normal.
    if (!solveFrames(mirror ? -cross(a1, a2) : cross(a1, a2), cross(b1, b2) / w, srcA, dstA))
        return false;
    // The key describes the matrix just solved, so it is filled after solveFrames; on a false
    // return it keeps its earlier values.
    transfKey.proper = mirror ? 0 : 1;
    transfKey.signScore = matrixSignScore();
    transfKey.trace = transfMatr[0][0] + transfMatr[1][1] + transfMatr[2][2];
    transfKey.scale = w;
    return true;
}

// Takes the first two mapped destination vertices as they come and then the first one off their
// line. A false return may leave the arrays partly written.
bool CopyMapping3::collectThreeMappedPairs(double* srcPts, double* dstPts)
{
    DVec3 taken[2];
    int count = 0;
    for (int d : dstBndVertices) {
        copymapping3_detail::require3(d >= 0 && static_cast<std::size_t>(d) < vtxMap.size(), __LINE__,
                                      "Vertex outside the vertex map");
        const int s = vtxMap[static_cast<std::size_t>(d)];
        if (s == -1)
            continue;
        const DVec3 q = copymapping3_detail::vertexPoint(dstVtxCoord, d);
        const DVec3 p = copymapping3_detail::vertexPoint(srcVtxCoord, s);
        if (count == 2) {
            const DVec3 u = taken[1] - taken[0], v = q - taken[0];
            const double c = dot(u, v) / (u.norm() * v.norm());
            // A point on the first one (c not a number) counts as collinear.
            if (!(std::abs(std::abs(c) - 1) >= 0.0001))
                continue;
        } else {
            taken[count] = q;
        }
        for (int i = 0; i < 3; ++i) {
            dstPts[3 * count + i] = q[i];
            srcPts[3 * count + i] = p[i];
        }
        if (++count == 3)
            return true;
    }
    return false;
}

}  // namespace vngeom
