#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vnvec.h"

#include <string>
#include <vector>

namespace vnutil {

// A planar curve network by vertices and edges, for geometry that has no free-drawing
// feature type of its own.
class TQUTIL_API FreeDrawEditGenericRep : public vnbase::Serializable {
public:
    // One edge; the fields a type does not use keep their zero defaults.
    struct EdgeData {
        // 0 straight segment, 1 circular arc, 2 spline curve.
        int type = 0;
        int startVertex = 0;
        int endVertex = 0;
        double startParam = 0.0;
        double endParam = 0.0;
        int degree = 0;
        std::vector<double> knots;
        // One per control point.
        std::vector<double> weights;
        std::vector<vnvec::DVec2> controlPoints;
        vnvec::DVec2 center{0.0, 0.0};
        double radius = 0.0;
        // Carried unchanged for the arc's producer and reader.
        bool orientation = false;
    };

    // numVertices first, then the vertices, numEdges and the first numEdges edges. Options are
    // not used; "TOLVEX_assertion_failure" when numEdges exceeds the edges held.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Resizes edges to the numEdges read; the counts are not compared with each other.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    int numVertices = 0;
    // Equal to the size of edges.
    int numEdges = 0;
    std::vector<vnvec::DVec2> vertices;
    std::vector<EdgeData> edges;
};

}  // namespace vnutil
