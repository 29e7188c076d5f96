#pragma once

#include "tqdrawedit/deconstrainttype.h"
#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/deoperationhost.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <vector>

class DEEdge;

// Picks vertices and edges and creates a constraint or dimension symbol on them: of the given
// kind, or a dimension or a constraint chosen from the picks. A temporary symbol previews the
// complete picks and follows the pointer; a click on empty space commits it. Equal distances
// and equal radii are picked in two stages, the first confirmed by a click on empty space.
class TQDRAWEDIT_API DEOperationCreateCGSymbol : public DEOperation {
public:
    using EntitySelection = DEEntitySelection;

    // Construction and events: deoperationcreatecgsymbol.cpp.
    DEOperationCreateCGSymbol(DrawEditManager& manager, DESelectionState& selectionState,
                              const DEOperationInput& input);

    // Deselects what may not be picked, previews the picks and, with a given kind, commits a
    // complete pick at once.
    void activate() override;
    // Deletes the temporary symbols; the selection stays.
    void deactivate() override;
    // True for a drag step of a symbol part.
    bool handleEntityEvent(const DEEntityEvent& event) override;
    // Box selection has no effect here.
    void boxSelect(const DEMouseState& state, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override;
    // 2 and 3 select all and clear, 6 asks the host for the selected symbols' features.
    void runSketchAction(DEDrawSketchAction action, int argument) override;
    // Pick permissions: createcgsymbolpicks.cpp.
    // The pick permission; "Unknown cgId" for a given kind the operation does not know.
    bool allowsMarking(const DEEntity& entity) const override;
    bool allowsSelection(const DEEntity& entity) const override;

    int getSymbolChoice() const { return symbolChoice; }
    int getConstraintType() const { return constraintType; }

private:
    // A selected vertex or edge with its click.
    struct Pick {
        RDEntity entity;
        DESelectionState::ClickData click;
    };

    // Picks and the kinds they choose: createcgsymbolpicks.cpp.
    // The kind is chosen from the picks (symbolChoice 1 or 2); any other choice uses the given kind.
    bool automatic() const;
    bool firstStageConfirmed() const { return firstStageSymbolId != -1; }

    // Pick rules.
    std::vector<Pick> picks() const;
    int allowedEntityTypes() const;
    bool isComplete(const vnvec::DVec2& position);
    bool isCompleteForGivenKind(int vertices, int edges) const;
    bool isFirstStageComplete() const;
    bool chooseDimensionType(int vertices, int edges, const vnvec::DVec2& position);
    int twoEdgeDimensionType(const DEEdge& a, const DEEdge& b, const RDEntity& aEntity,
                             const RDEntity& bEntity) const;
    void choosePointPairDistance(const vnvec::DVec2& a, const vnvec::DVec2& b, const vnvec::DVec2& p);
    bool chooseConstraintType(int vertices, int edges);
    bool chooseCornerConstraintType(const Pick& vertex);
    // The constraint of a corner between two edges, by the angle of their directions there.
    int cornerConstraintType(const EntitySelection& vertex, const std::vector<EntitySelection>& edgeSelections,
                             const DEEdge& first, const DEEdge& second) const;
    std::vector<EntitySelection> symbolSelections() const;
    const DEEdge* edgeOf(const Pick& pick) const;
    EntitySelection selectionOf(const Pick& pick) const;

    // Preview and commit: deoperationcreatecgsymbol.cpp.
    void updatePreview(const vnvec::DVec2& position, bool acceptComplete);
    // The preview's list for a two-stage kind, whose stage holds pairSize picks; false when
    // there is none yet. firstStage tells whether the confirmed first stage leads the list.
    bool twoStageSelections(std::vector<EntitySelection>& list, std::size_t pairSize, bool acceptComplete,
                            bool& firstStage) const;
    void placePreview(int symbolId, const vnvec::DVec2& point);
    void commitPreview();
    void deletePreview();
    void deleteFirstStage();
    void placeSymbol(int symbolId, int cgId, const vnvec::DVec2& point);

    void handleSelect(const DEEntityEvent& event);
    void handleClickOnEmptySpace(const vnvec::DVec2& position);
    void confirmFirstStage(const vnvec::DVec2& position);
    void handlePress(const DEEntityEvent& event);
    bool handleMove(const DEEntityEvent& event);
    void handleRelease();
    void sendSymbolFeatures();

    int constraintType;
    int symbolChoice;
    int previewSymbolId = -1;
    int dragState = 0;
    RDEntity pressedEntity;
    vnvec::DVec2 pressPosition{0.0, 0.0};
    int firstStageSymbolId = -1;
    vnvec::DVec2 firstStagePosition{0.0, 0.0};
    std::vector<EntitySelection> firstStageSelections;
};
