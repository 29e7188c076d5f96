#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// One rational Bezier curve of degree 1 to 3 (feature type 7): edge 0 from vertex 0 (P0) to
// vertex 1 (the last point), the inner control points as auxiliary vertices 2 (P1) and 3 (P2).
// Dragging a vertex moves its control point, dragging the edge translates the curve; the
// weights never change.
class TQDRAWEDIT_API FreeDEBezierCurve : public FreeDECurveComponent {
public:
    // Degree 0 until setProperties.
    FreeDEBezierCurve(FreeDrawEditManager& manager, int featureId);
    // A component of a composite curve; nothing is checked.
    FreeDEBezierCurve(FreeDrawEditManager& manager, int featureId, int degree,
                      std::vector<vnvec::DVec2> controlPoints, std::vector<double> weights);
    FreeDEBezierCurve(FreeDEBezierCurve&& other) noexcept;
    FreeDEBezierCurve& operator=(FreeDEBezierCurve&& other) noexcept;

    // degree, then x, y and weight per control point: 24 degree + 28 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    // Weights not all finite, or whose sum w_i B_i(t) comes to 0 somewhere on [0, 1] (a zero end
    // weight among them), are refused; the curve keeps what it had.
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // "Curve degree not supported" outside 1 to 3; an empty id list is refused.
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Whole for the edge or every vertex, else vertex by vertex.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // Vertices only.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    // Refused without a render object.
    const DEVertex* getStartVertex() const override;
    const DEVertex* getEndVertex() const override;
    vnvec::DVec2 getOrigStartVertexCoord() const override;
    vnvec::DVec2 getOrigEndVertexCoord() const override;

    const std::vector<vnvec::DVec2>& getControlPoints() const { return controlPoints; }

    int degree = 0;
    std::vector<vnvec::DVec2> controlPoints;
    std::vector<double> weights;
    std::vector<vnvec::DVec2> savedControlPoints;
    const std::vector<double> quadraticKnots{0, 0, 0, 1, 1, 1};
    const std::vector<double> cubicKnots{0, 0, 0, 0, 1, 1, 1, 1};

private:
    // The control point of a draw vertex, -1 for none.
    int controlPointOfVertex(int vertex) const;
    // Draw vertex 0 or 1 of the render object.
    const DEVertex* endVertex(int vertex, int degreeLine) const;
};
