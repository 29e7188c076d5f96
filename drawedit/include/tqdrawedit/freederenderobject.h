#pragma once

#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <vector>

class FreeDEEdge;
class FreeDrawEditFeature;

// The render object of a free-drawing feature. Primary vertices and edges come before the
// auxiliary ones; a part's index is its id.
class TQDRAWEDIT_API FreeDERenderObject : public DERenderObject {
public:
    // Construction, parts and their data, adjacency and maps: freederenderobject.cpp.
    FreeDERenderObject(FreeDrawEditFeature& feature, int objectId, bool draggable);
    // The edges then name this object as theirs.
    FreeDERenderObject(FreeDERenderObject&& other) noexcept;

    // Appends a vertex with id index (the current vertex count).
    static void createDrawVertex(FreeDERenderObject& owner, int index, bool auxiliary, bool draggable,
                                 bool selectable);
    // Appends an edge with unbound ends and id index (the current edge count).
    static void createDrawEdge(FreeDERenderObject& owner, int index, bool auxiliary, bool draggable, bool selectable);

    void setVertexData(int index, const vnvec::DVec2& position);
    void setVertexData(int index, double x, double y);
    // The edge's data, then its box.
    void setDataForStraightEdge(int index, int startVertex, int endVertex);
    void setDataForCircularEdge(int index, int startVertex, int endVertex, const vnvec::DVec2& center, double radius,
                                bool counterClockwise);
    void setDataForSplineEdge(int index, int startVertex, int endVertex, double startParam, double endParam,
                              int degree, const std::vector<double>& knots,
                              const std::vector<vnvec::DVec2>& controlPoints, const std::vector<double>& weights);
    void copyEdgeData(int index, const FreeDEEdge& source);
    // Rebinds the ends; nothing recomputed or marked.
    void setEdgeStartEnd(int index, int startVertex, int endVertex);
    FreeDEEdge& edge(int index) const;

    // Every primary edge into the lists of its bound end vertices.
    void setupVtxToEdgAdj() override;
    // Free drawing has no geometry behind its parts: the maps leave the output alone.
    void drawEdgeIDToGeomEdges(int drawEdgeId, std::vector<int>& geomEdges) const override;
    void drawVertexIDToGeomVertices(int drawVertexId, std::vector<int>& geomVertices) const override;
    void geomEdgeToDrawEdgeIDs(int geomEdge, std::vector<int>& drawEdgeIds) const override;
    void geomVertexToDrawVertexIDs(int geomVertex, std::vector<int>& drawVertexIds) const override;
    // Change reports: freedraweditmanager.cpp.
    void addChangedEntityToDEM(DESketchPart* part) const override;
    // Snapping permission: freedraweditfeature.cpp.
    bool allowsVertexXYSnapping() const override;

    FreeDrawEditFeature& feature;
    int numPrimaryVertices = 0;
    int numPrimaryEdges = 0;
};
