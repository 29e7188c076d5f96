#pragma once

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/devertex.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>
#include <vector>

// A drawn point or curve shown and edited through its vertices and edges.
class TQDRAWEDIT_API DERenderObject : public DEObject {
public:
    // Marking Default, empty box, no vertices or edges.
    DERenderObject(int id, DEEntityType type, bool draggable);
    // Takes over both lists; the vertices then name this object as theirs. other keeps its
    // header, flag and box only.
    DERenderObject(DERenderObject&& other) noexcept;
    DERenderObject(const DERenderObject&) = delete;
    DERenderObject& operator=(const DERenderObject&) = delete;
    DERenderObject& operator=(DERenderObject&&) = delete;
    // Releases the edges, then the vertices.
    ~DERenderObject() override;

    // The box as last computed.
    DEBoundingBox getBoundingBox() const override;

    virtual void setupVtxToEdgAdj() = 0;
    virtual void drawEdgeIDToGeomEdges(int drawEdgeId, std::vector<int>& geomEdges) const = 0;
    virtual void drawVertexIDToGeomVertices(int drawVertexId, std::vector<int>& geomVertices) const = 0;
    virtual void geomEdgeToDrawEdgeIDs(int geomEdge, std::vector<int>& drawEdgeIds) const = 0;
    virtual void geomVertexToDrawVertexIDs(int geomVertex, std::vector<int>& drawVertexIds) const = 0;
    virtual void addChangedEntityToDEM(DESketchPart* part) const = 0;
    virtual bool allowsVertexXYSnapping() const = 0;

    // The vertex positions and the cached edge boxes, in list order.
    void computeBoundingBox();

    bool draggable;
    DEBoundingBox boundingBox;
    std::vector<DEVertex> vertices;
    std::vector<std::shared_ptr<DEEdge>> edges;
};
