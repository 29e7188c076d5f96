#pragma once

#include "tqdrawedit/desketchpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

// An edge of a render object. The queries serve straight and circular edges; an edge that is
// neither (a spline) is passed over. A query that fails leaves its outputs untouched.
class TQDRAWEDIT_API DEEdge : public DESketchPart {
public:
    // The cached box.
    DEBoundingBox getBoundingBox() const override;

    virtual bool isStraight() const = 0;
    virtual bool isCircular() const = 0;
    virtual void getStartEnd(vnvec::DVec2& start, vnvec::DVec2& end) const = 0;
    virtual void getCircleData(vnvec::DVec2& centre, double& radius) const = 0;
    // The arc holds the directions whose angle, taken in the period from startAngle, is at
    // most endAngle.
    virtual void getCircleAngles(double& startAngle, double& endAngle) const = 0;
    virtual void evalPosDir(double t, vnvec::DVec2& pos, vnvec::DVec2& dir) const = 0;
    virtual void evalEdge2(double t, vnvec::DVec2& pos, vnvec::DVec2& d1, vnvec::DVec2& d2) const = 0;

    // 2.
    int getNumberOfRenderEdgePoints() const;
    // Start, then end.
    void fillRenderEdgePoints(DERenderVerticesCollector& collector) const;
    // Render segments of a spline for k (twice its control points).
    static int nSplineRenderSegments(int k);
    // The box of the render vertices, in their single precision.
    void computeBoundingBox();

    // Point snap: accepted within tol of the full line or circle; dir the edge's direction
    // there, dist2 the squared distance to the segment or arc.
    bool snapPoint(const vnvec::DVec2& p, double tol, vnvec::DVec2& dir, double& dist2) const;
    // The drawn segment a to b parallel to a straight edge: dir the edge's direction oriented
    // like the segment, dist2 the squared distance from a to the edge.
    bool snapParallelLineSegment(const vnvec::DVec2& a, const vnvec::DVec2& b, double tol, vnvec::DVec2& dir,
                                 double& dist2) const;
    // The drawn segment a to b touching a circular edge: result the touching point.
    bool snapTangentLineSegment(const vnvec::DVec2& a, const vnvec::DVec2& b, double tol,
                                vnvec::DVec2& result) const;
    // A vertical segment at x from y0 to y1 touching a circular edge: x and y the touching point.
    bool snapTangentVerticalSegment(double y0, double y1, double& x, double& y, double tol) const;
    // A horizontal segment at y from x0 to x1 touching a circular edge: y and x the touching point.
    bool snapTangentHorizontalSegment(double x0, double x1, double& y, double& x, double tol) const;
    // A drawn circle with centre c and radius r touching the edge: r and touch adjusted.
    bool snapTangentCircle(const vnvec::DVec2& c, double& r, vnvec::DVec2& touch, double tol) const;
    // Onto the infinite line, or the full circle; other edges leave p.
    void projectPoint(vnvec::DVec2& p) const;
    // With the line through p along dir; q is the reference point and the result.
    bool intersectLine(const vnvec::DVec2& p, const vnvec::DVec2& dir, vnvec::DVec2& q) const;
    // With the circle c, rho; q is the reference point (straight edges) and the result.
    bool intersectCircle(const vnvec::DVec2& c, double rho, vnvec::DVec2& q) const;
    // The edge meets the closed box.
    bool intersectsBox(double xmin, double xmax, double ymin, double ymax) const;

    DEBoundingBox boundingBox;

protected:
    // Type EdgePart, empty box.
    DEEdge(int id, DEEntityMarking marking);
    DEEdge(const DEEdge&) = default;
    DEEdge(DEEdge&&) = default;
    DEEdge& operator=(const DEEdge&) = default;
    DEEdge& operator=(DEEdge&&) = default;

private:
    // A segment along the other axis at the coordinate across, from along0 to along1, touching
    // a circular edge; acrossAxis 0 for a vertical segment, 1 for a horizontal one.
    bool snapTangentAxisSegment(int acrossAxis, double along0, double along1, double& across, double& along,
                                double tol) const;
    // The direction v lies on the arc a0..a1.
    static bool onArc(const vnvec::DVec2& v, double a0, double a1);
};
