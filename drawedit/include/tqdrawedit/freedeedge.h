#pragma once

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <vector>

class FreeDERenderObject;

// The edge of a free-drawing render object: a straight segment, a circular arc or a piece of
// a rational B-spline, with its ends bound to vertices of its object or stored in the edge.
// A new edge is straight with parameters 0 and 1.
class TQDRAWEDIT_API FreeDEEdge : public DEEdge {
public:
    // Construction and edge data: freedeedge.cpp.
    FreeDEEdge(const FreeDERenderObject& object, int id, bool auxiliary, bool draggable, bool pickable, bool fixed);

    void setDataForStraightEdge(int startVertex, int endVertex);
    // Counter-clockwise when endParam >= startParam; marks a change of orientation, radius or centre.
    void setDataForCircularEdge(int startVertex, int endVertex, const vnvec::DVec2& center, double radius,
                                bool counterClockwise);
    // Marks a change of the control points.
    void setDataForSplineEdge(int startVertex, int endVertex, double startParam, double endParam, int degree,
                              const std::vector<double>& knots, const std::vector<vnvec::DVec2>& controlPoints,
                              const std::vector<double>& weights);
    // The other's curve and current ends; the vertex indices stay.
    void copyData(const FreeDEEdge& other);
    // Marked changed when a bound end vertex is.
    void updateChangedStatusFromVertices();

    // Render vertices and evaluation: freedeedge.cpp (getObject: freederenderobject.cpp).
    // 2, 198 for an arc, twice the spline segments; 0 for an unknown curve type.
    int getNumberOfRenderVertices() const override;
    void fillRenderVertices(DERenderVerticesCollector& collector) const override;
    const DERenderObject* getObject() const override;
    bool isStraight() const override;
    bool isCircular() const override;
    void getStartEnd(vnvec::DVec2& start, vnvec::DVec2& end) const override;
    void getCircleData(vnvec::DVec2& centre, double& radius) const override;
    // Ascending.
    void getCircleAngles(double& low, double& high) const override;
    // At t in [0, 1] from start to end; dir of unit length, or zero.
    void evalPosDir(double t, vnvec::DVec2& pos, vnvec::DVec2& dir) const override;
    // Derivatives with respect to t.
    void evalEdge2(double t, vnvec::DVec2& pos, vnvec::DVec2& d1, vnvec::DVec2& d2) const override;

    const FreeDERenderObject* object;
    int startVertexIndex = -1;
    int endVertexIndex = -1;
    // 0 straight, 1 circular arc, 2 rational spline.
    int curveType = 0;
    double startParam = 0.0;
    double endParam = 1.0;
    vnvec::DVec2 center{0.0, 0.0};
    double radius = 0.0;
    int degree = 0;
    std::vector<double> knots;
    std::vector<vnvec::DVec2> controlPoints;
    std::vector<double> weights;
    vnvec::DVec2 startCoord{0.0, 0.0};
    vnvec::DVec2 endCoord{0.0, 0.0};

private:
    void bind(int startVertex, int endVertex);
    vnvec::DVec2 splinePoint(double u) const;
};
