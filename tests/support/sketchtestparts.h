#pragma once

// Sketch parts of the tests: a render object and a straight or circular edge.

#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/deutil.h"

#include <cmath>
#include <memory>
#include <vector>

// A render object that records the parts reported to it.
class TestRenderObject : public DERenderObject {
public:
    explicit TestRenderObject(int id = 1, bool draggable = true)
        : DERenderObject(id, DEEntityType::CurveObject, draggable)
    {
    }
    void setupVtxToEdgAdj() override {}
    void drawEdgeIDToGeomEdges(int, std::vector<int>&) const override {}
    void drawVertexIDToGeomVertices(int, std::vector<int>&) const override {}
    void geomEdgeToDrawEdgeIDs(int, std::vector<int>&) const override {}
    void geomVertexToDrawVertexIDs(int, std::vector<int>&) const override {}
    void addChangedEntityToDEM(DESketchPart* part) const override { reported.push_back(part); }
    bool allowsVertexXYSnapping() const override { return true; }

    mutable std::vector<DESketchPart*> reported;
};

// A straight segment or a counter-clockwise arc, drawn with its two ends or 9 arc points.
class TestEdge : public DEEdge {
public:
    static std::shared_ptr<TestEdge> straight(const TestRenderObject& object, vnvec::DVec2 s, vnvec::DVec2 e)
    {
        auto edge = std::make_shared<TestEdge>(object);
        edge->start = s;
        edge->end = e;
        edge->computeBoundingBox();
        return edge;
    }
    static std::shared_ptr<TestEdge> arc(const TestRenderObject& object, vnvec::DVec2 m, double r, double a0, double a1)
    {
        auto edge = std::make_shared<TestEdge>(object);
        edge->circular = true;
        edge->centre = m;
        edge->radius = r;
        edge->a0 = a0;
        edge->a1 = a1;
        edge->start = m + r * vnvec::DVec2(std::cos(a0), std::sin(a0));
        edge->end = m + r * vnvec::DVec2(std::cos(a1), std::sin(a1));
        edge->computeBoundingBox();
        return edge;
    }

    explicit TestEdge(const TestRenderObject& object) : DEEdge(0, DEEntityMarking::None), object(&object) {}

    int getNumberOfRenderVertices() const override { return circular ? 9 : 2; }
    void fillRenderVertices(DERenderVerticesCollector& collector) const override
    {
        if (!circular) {
            fillRenderEdgePoints(collector);
            return;
        }
        for (int i = 0; i < 9; ++i) {
            const double a = a0 + (a1 - a0) * i / 8.0;
            collector.addVertex(static_cast<float>(centre.x() + radius * std::cos(a)),
                                static_cast<float>(centre.y() + radius * std::sin(a)));
        }
    }
    const DERenderObject* getObject() const override { return object; }
    bool isStraight() const override { return !circular; }
    bool isCircular() const override { return circular; }
    void getStartEnd(vnvec::DVec2& s, vnvec::DVec2& e) const override
    {
        s = start;
        e = end;
    }
    void getCircleData(vnvec::DVec2& m, double& r) const override
    {
        m = centre;
        r = radius;
    }
    void getCircleAngles(double& s, double& e) const override
    {
        s = a0;
        e = a1;
    }
    // Derivatives with respect to the parameter t in [0, 1].
    void evalPosDir(double t, vnvec::DVec2& pos, vnvec::DVec2& dir) const override
    {
        vnvec::DVec2 second;
        evalEdge2(t, pos, dir, second);
    }
    void evalEdge2(double t, vnvec::DVec2& pos, vnvec::DVec2& d1, vnvec::DVec2& d2) const override
    {
        if (!circular) {
            d1 = end - start;
            pos = start + t * d1;
            d2 = vnvec::DVec2(0.0, 0.0);
            return;
        }
        const double sweep = a1 - a0;
        const double a = a0 + t * sweep;
        const vnvec::DVec2 radial(std::cos(a), std::sin(a));
        pos = centre + radius * radial;
        d1 = radius * sweep * vnvec::DVec2(-radial.y(), radial.x());
        d2 = -radius * sweep * sweep * radial;
    }

    const TestRenderObject* object;
    bool circular = false;
    vnvec::DVec2 start;
    vnvec::DVec2 end;
    vnvec::DVec2 centre;
    double radius = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
};
