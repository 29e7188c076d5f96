#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// The render data of a 2D sketch: its edges as weighted control polygons and its vertices, each
// with the flags the sketch editor keeps. Class id "RenderDrawEdit2D", recording its base's
// fields, then the vertices and the edges. Indices outside the lists are refused with
// "TOLVEX_assertion_failure".
class TQDATACARRIER_API RenderDrawEdit2D : public RenderDrawGeom {
public:
    // One control point of an edge.
    struct CtrlPoint {
        double x = 0;
        double y = 0;
        double weight = 1;
    };

    class TQDATACARRIER_API Edge {
    public:
        Edge() = default;
        Edge(int degree, std::vector<CtrlPoint> points, bool modified = false, bool deleted = false);

        int getDegree() const { return degree_; }
        int getNumCtrlPoints() const { return static_cast<int>(points_.size()); }
        double getCtrlXCoord(int i) const;
        double getCtrlYCoord(int i) const;
        double getCtrlWeight(int i) const;
        bool isModified() const { return modified_; }
        bool isDeleted() const { return deleted_; }
        const std::vector<CtrlPoint>& getCtrlPoints() const { return points_; }

    private:
        int degree_ = 1;
        std::vector<CtrlPoint> points_;
        bool modified_ = false;
        bool deleted_ = false;
    };

    struct Vertex {
        bool modified = false;
        double x = 0;
        double y = 0;
    };

    // Type 0 and id 0.
    RenderDrawEdit2D() = default;
    explicit RenderDrawEdit2D(int id);
    ~RenderDrawEdit2D() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the carrier as it was when the record is incomplete.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
    // 2.
    int getSDim() const override;

    int getNumEdg() const { return static_cast<int>(edges_.size()); }
    int getNumVtx() const { return static_cast<int>(vertices_.size()); }
    const Edge& getEdge(int i) const;
    const Vertex& getVertex(int i) const;

    // Replace the edges, the vertices, or both by none.
    void setEdges(std::vector<Edge> edges) { edges_ = std::move(edges); }
    void setVertices(std::vector<Vertex> vertices) { vertices_ = std::move(vertices); }
    void clear();

    using RenderDrawGeom::getBoundingBox;
    const BoundingBox2D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox2D& box) { box_ = box; }

private:
    std::vector<Edge> edges_;
    std::vector<Vertex> vertices_;
    BoundingBox2D box_;
};

}  // namespace vndatacarrier
