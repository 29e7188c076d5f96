#pragma once

#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/deoperationhost.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <unordered_map>
#include <utility>
#include <vector>

class DEEdge;
class DEVertex;

// Fillets at corner vertices: a drag from a corner sets the radius from the pointer, every
// selected corner is solved and previewed, and the release asks the host to fillet them.
// Changes no sketch data itself.
class TQDRAWEDIT_API DEOperationFillet : public DEOperation {
public:
    // A corner vertex with its two edges; a sense is +1 when the vertex is the edge's start.
    struct FilletCorner {
        DEEntitySelection vertex;
        DEEntitySelection firstEdge;
        DEEntitySelection secondEdge;
        int firstSense = 1;
        int secondSense = 1;
    };

    DEOperationFillet(DrawEditManager& manager, DESelectionState& selectionState, const DEOperationInput& input);

    // Deselects what may not be selected here.
    void activate() override;
    void deactivate() override;
    // True for a drag step that was carried out.
    bool handleEntityEvent(const DEEntityEvent& event) override;
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    // Select-all and clear-selection; other actions do nothing.
    void runSketchAction(DEDrawSketchAction action, int argument) override;
    // As the selection filter, and symbols too.
    bool allowsMarking(const DEEntity& entity) const override;
    bool allowsSelection(const DEEntity& entity) const override;

private:
    // A corner's entities as they are now; null members when one has vanished.
    struct CornerGeometry {
        const DEVertex* vertex = nullptr;
        const DEEdge* firstEdge = nullptr;
        const DEEdge* secondEdge = nullptr;
        // The unit directions from the vertex into the two edges.
        vnvec::DVec2 firstDirection;
        vnvec::DVec2 secondDirection;
        bool valid() const { return vertex && firstEdge && secondEdge; }
    };

    void handlePress(const DEEntityEvent& event);
    bool handleMove(const DEEntityEvent& event);
    void handleRelease();
    void handleDoubleClick(const DEEntityEvent& event);
    // The pressed vertex exists and every selected entity too.
    bool dragCheck() const;
    bool selectionExists() const;
    void collectCorners();
    // The corner of a vertex; false when it is gone or is no corner.
    bool makeCorner(const DEEntitySelection& vertex, FilletCorner& corner) const;
    CornerGeometry geometryOf(const FilletCorner& corner) const;
    bool dragStep(const vnvec::DVec2& pointer);
    // The radius of the circle centred on the pressed corner's bisector at the pointer's foot.
    double radiusFromPointer(const vnvec::DVec2& pointer) const;
    void computeFillets(double radius);
    void buildPreview();
    // The fillet request; throws "Should not happen!" for a selected edge.
    void sendFilletRequest();

    int state = 0;
    RDEntity pressedEntity;
    vnvec::DVec2 pressPosition;
    double radius = 0.0;
    std::unordered_map<RDEntity, double> vertexRadii;
    std::unordered_map<RDEntity, std::pair<double, double>> edgeIntervals;
    std::vector<double> cornerRadii;
    std::vector<double> cornerFirstParams;
    std::vector<double> cornerSecondParams;
    std::vector<FilletCorner> corners;
    std::vector<vnvec::DVec2> previewCentres;
    std::vector<double> previewRadii;
    std::vector<vnvec::DVec2> previewFirstPoints;
    std::vector<vnvec::DVec2> previewSecondPoints;
};
