#pragma once

#include "tqarray/fwd.h"
#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Geom3;
class GeomReal;
class GeomRealCopyWrapper;

namespace vngeom {

// One vertex, edge, face or domain of a virtual geometry, described by the real entities of
// its dimension that make it up. Entities are created through std::make_shared and may be
// shared by several holders; apart from renumbering (once per pass per entity object, guarded
// by flags) and reading, they are not changed after creation: operations that change a
// topology return new entities. Failures name the source "virtualentity"; an operation a kind
// does not offer throws "Unsupported_operation_on_this_type_of_object" before changing anything.
//
// Token text: every token is followed by one blank; "Real i", "Igno E" or "Igno -",
// "Comp n (E d)...", "Mesh n (E d)...", "Coll 1 E 1", "MerV n (E 1)...", "MerE n (E d)...".
class TQGEOM_API VirtualEnt {
public:
    // (real index, orientation) pairs.
    using RealEntList = std::vector<std::pair<int, Direction>>;
    // The entity as positions along it, each listing the real entities side by side there.
    using RealEntSequence = std::vector<RealEntList>;
    using EntList = std::vector<std::shared_ptr<VirtualEnt>>;

    virtual ~VirtualEnt();

    // An independent deep copy that starts not renumbered.
    virtual std::shared_ptr<VirtualEnt> clone() const = 0;
    // Every child of a merged entity counted; collapsed entities only withCollapsed.
    virtual int getNumRealEnt(bool withCollapsed) const = 0;
    // Only the kept child of a merged entity counted.
    virtual int getNumKeptRealEnt(bool withCollapsed) const = 0;
    // out sized once by the count and filled from 0.
    virtual void getRealEnt(bool withCollapsed, RealEntList& out) const;
    virtual void getKeptRealEnt(bool withCollapsed, RealEntList& out) const;
    // Appends the positions to the empty out; true when a collapsed entity was skipped.
    virtual bool getRealEntSequence(RealEntSequence& out) = 0;
    // Writes the pairs into out (already large enough) from pos on and advances pos.
    virtual void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const = 0;
    virtual void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const = 0;
    // For a merged vertex holding realIx (or an ignored or mesh-keep entity around one): the
    // real index of its kept vertex; false with keptIx untouched otherwise.
    virtual bool getKeptRealIx(int realIx, int& keptIx) const;
    // The real index that represents the entity, -1 for none.
    virtual int getRealIx() const = 0;
    // The orientation of the first pair of realIx among the real entities with collapsed ones;
    // +1 when there is none.
    virtual int getRealDirection(int realIx) const;
    // Appends the token text.
    virtual void writeText(std::string& text) const = 0;
    // Every real index becomes its image, -1 when absent.
    virtual void renumberReal(const std::map<int, int>& oldToNew) = 0;
    // Entry i lists the pairs that replace old real entity i: empty deleted, several split. An
    // index without entry is refused with "TOLVEX_assertion_failure" before the entity changes.
    virtual void renumberReal(const std::vector<RealEntList>& oldToNew) = 0;
    virtual bool isVirtual() const;
    virtual bool isComposite() const;
    virtual bool isCollapsed() const;
    virtual bool isMerged() const;
    virtual bool isIgnored() const;
    virtual bool isMeshKeep() const;
    // The real indices of every collapsed (merged) entity contained.
    virtual void collectCollapsed(std::set<int>& realIx) const = 0;
    virtual void collectMerged(std::set<int>& realIx) const = 0;
    // Splits an edge at increasing relative arc-length positions through the copy that geom
    // makes on the first change: the vertex entity of every position, the edge pieces, and the
    // new real entities recorded in the maps. atStart and atEnd say on entry whether the first
    // and last position may fall on the end vertices, on return whether they did.
    virtual void partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                        const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                        EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                        std::vector<int>& edgMap);
    // Splits the real edges at the parameters given per real edge; flag is true when the
    // topology is carried through a Boolean operation.
    virtual void partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag,
                                     GeomRealCopyWrapper& geom, EntList& vtxEnts,
                                     std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                                     std::vector<int>& edgMap);
    // The entities that replace an edge chain cut at its joint vertices in vtx (the first
    // replaces the entity); out is passed empty.
    virtual void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                                 std::vector<int>& splitVtx);
    // The entities that replace an entity of dimension 2 or 3 split into connected parts.
    virtual void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out);
    // The entity with every real entity in the set collapsed; the entity itself when nothing
    // changes.
    virtual std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx);
    virtual void swapEdgOrient(GeomReal& real);
    virtual void swapFacOrient(Geom3& real);
    virtual double getEdgeLength(const GeomReal& real) const;
    // Sets the renumbered flag of every real entity under the entity; false also starts a new
    // pass for every entity under it.
    virtual void setRenumbered(bool renumbered) = 0;
    // Reads the fields, pos just after the tag and its blank; leaves pos after the last token.
    virtual void readText(const std::string& text, std::size_t& pos) = 0;

    // Reads one entity at pos. "Error_parsing_file" for an unknown tag (detail "Expected a
    // virtual entity, found <tag>"), a child count that the rest of the text cannot hold, a
    // number without a blank after it, or nesting deeper than 1000 entities; a pos beyond the
    // end gives std::out_of_range.
    static std::shared_ptr<VirtualEnt> create(const std::string& text, std::size_t& pos);
    bool containsCollapsed() const;
    bool containsMerged() const;
    // splitAtVertices after adding to vtx, at every interior joint whose kept vertex is in it,
    // the vertices of the absorbed edges there.
    void splitAtMappedVertices(std::set<int>& vtx, const Array<int, 2>& edgVtx, const std::vector<int>& keptVtx,
                               EntList& out, std::vector<int>& splitVtx);
    // For m positions m + 1 lists: list k the vertices at the boundary before position k, entry 0
    // the kept chain's (mapped through keptVtx where that is not -1), entry l the l-th parallel
    // edge's; an edge index of -1 gives -1 where its neighbours wrote nothing.
    static std::vector<std::vector<int>> getSequenceVertices(const RealEntSequence& seq, const Array<int, 2>& edgVtx,
                                                             const std::vector<int>& keptVtx);
    // Negates every orientation, then reverses the order of the positions.
    static void reverseSequence(RealEntSequence& seq);

protected:
    // Runs renumber, the list-form renumbering of an entity that changes itself in place, unless
    // it already ran in the current pass: a shared entity changes once, whichever holder reaches
    // it first.
    template <typename Renumber>
    void renumberOncePerPass(Renumber renumber)
    {
        if (renumberedInPlace)
            return;
        renumber();
        renumberedInPlace = true;
    }
    // setRenumbered's share in the entity itself: a new pass unless renumbered.
    void startPassUnless(bool renumbered)
    {
        if (!renumbered)
            renumberedInPlace = false;
    }

private:
    bool renumberedInPlace = false;
};

// Exactly one real entity.
class TQGEOM_API RealEnt : public VirtualEnt, public std::enable_shared_from_this<RealEnt> {
public:
    RealEnt() = default;
    explicit RealEnt(int realIx) : realIx(realIx) {}

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumRealEnt(bool withCollapsed) const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    bool getRealEntSequence(RealEntSequence& out) override;
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    int getRealIx() const override;
    int getRealDirection(int realIx) const override;
    void writeText(std::string& text) const override;
    void renumberReal(const std::map<int, int>& oldToNew) override;
    // A split entry is refused with "Internal_geometry_error", the flag set, the index kept.
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    bool isVirtual() const override;
    void collectCollapsed(std::set<int>& realIx) const override;
    void collectMerged(std::set<int>& realIx) const override;
    void partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                std::vector<int>& edgMap) override;
    void partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag, GeomRealCopyWrapper& geom,
                             EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                             std::vector<int>& edgMap) override;
    // "Internal_geometry_error": a real entity cannot split itself.
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out) override;
    std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx) override;
    // Reverses the edge in the real geometry (space dimension 2 or 3).
    void swapEdgOrient(GeomReal& real) override;
    void swapFacOrient(Geom3& real) override;
    double getEdgeLength(const GeomReal& real) const override;
    void setRenumbered(bool renumbered) override;
    void readText(const std::string& text, std::size_t& pos) override;
    // The index the current renumbering pass started from: realIx until the entity was renumbered.
    int indexBeforePass() const { return renumbered ? ixBeforePass : realIx; }

    int realIx = 0;
    bool renumbered = false;
    int ixBeforePass = 0;
};

// An entity removed from the virtual geometry, hiding the entity it was (or nothing).
class TQGEOM_API IgnoEnt : public VirtualEnt {
public:
    IgnoEnt() = default;
    explicit IgnoEnt(const std::shared_ptr<VirtualEnt>& hidden) : hidden(hidden) {}

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumRealEnt(bool withCollapsed) const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    bool getRealEntSequence(RealEntSequence& out) override;
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    bool getKeptRealIx(int realIx, int& keptIx) const override;
    int getRealIx() const override;
    void writeText(std::string& text) const override;
    void renumberReal(const std::map<int, int>& oldToNew) override;
    // A hidden real entity that is turned or split becomes a composite of its new entities.
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    bool isIgnored() const override;
    void collectCollapsed(std::set<int>& realIx) const override;
    void collectMerged(std::set<int>& realIx) const override;
    void partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag, GeomRealCopyWrapper& geom,
                             EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                             std::vector<int>& edgMap) override;
    // A virtual hidden entity's pieces, each ignored; otherwise one copy of this entity.
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out) override;
    // Always a new ignored entity.
    std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx) override;
    void setRenumbered(bool renumbered) override;
    void readText(const std::string& text, std::size_t& pos) override;

    std::shared_ptr<VirtualEnt> hidden;
};

// A chain or group of child entities joined into one, each child along (+1) or against (-1).
class TQGEOM_API CompositeEnt : public VirtualEnt, public std::enable_shared_from_this<CompositeEnt> {
public:
    CompositeEnt() = default;
    CompositeEnt(const EntList& children, const std::vector<Direction>& directions);
    // The one child along.
    explicit CompositeEnt(const std::shared_ptr<VirtualEnt>& child);
    // One new real entity per pair, the pair's orientation its direction.
    explicit CompositeEnt(const RealEntList& realEnts);

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumRealEnt(bool withCollapsed) const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    // The children's positions in order, a reversed child's reversed; collapsed children skipped.
    bool getRealEntSequence(RealEntSequence& out) override;
    // A reversed child's pairs turned and in reverse order.
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    // The first child's that is not collapsed.
    int getRealIx() const override;
    void writeText(std::string& text) const override;
    void renumberReal(const std::map<int, int>& oldToNew) override;
    // A real child that is turned gets its direction negated; one that is split becomes a
    // nested composite of its new entities in its place.
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    bool isComposite() const override;
    void collectCollapsed(std::set<int>& realIx) const override;
    void collectMerged(std::set<int>& realIx) const override;
    // The children's answers at their local positions regrouped into pieces along the chain;
    // a composite without length is refused with "TOLVEX_assertion_failure".
    void partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                std::vector<int>& edgMap) override;
    // Collapsed children kept, the others replaced in place by their answers.
    void partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag, GeomRealCopyWrapper& geom,
                             EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                             std::vector<int>& edgMap) override;
    // Cut at the joints in vtx, appended to splitVtx in chain order; pieces of collapsed entities
    // at either end are dropped, one between kept pieces is refused with "Internal_geometry_error".
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    // One entity per part connected across boundary entities not in cut.
    void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out) override;
    // Every child replaced in place by its answer; the composite itself.
    std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx) override;
    // Reverses the order of the children and negates their directions; the real geometry is
    // not touched.
    void swapEdgOrient(GeomReal& real) override;
    // Negates every direction.
    void swapFacOrient(Geom3& real) override;
    // Over the children that are not collapsed.
    double getEdgeLength(const GeomReal& real) const override;
    void setRenumbered(bool renumbered) override;
    void readText(const std::string& text, std::size_t& pos) override;
    virtual std::string getTag() const;

    // Removes, in the whole tree of nested composites, every real child whose real entity
    // occurred earlier (seen holds those met so far). "Internal_geometry_error" for a virtual
    // child that is no composite.
    void removeRealEntities(std::set<int>& seen);

    EntList children;
    std::vector<Direction> directions;
};

// A composite of one child along that marks the child as kept for meshing only.
class TQGEOM_API MeshKeepEnt : public CompositeEnt {
public:
    MeshKeepEnt() = default;
    explicit MeshKeepEnt(const std::shared_ptr<VirtualEnt>& child) : CompositeEnt(child) {}

    // Around the clone of the first child.
    std::shared_ptr<VirtualEnt> clone() const override;
    // The first child's.
    bool getKeptRealIx(int realIx, int& keptIx) const override;
    bool isMeshKeep() const override;
    // A virtual child's pieces, each kept for meshing; a real child gives one copy.
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out) override;
    std::string getTag() const override;

private:
    // The only child; null for an entity read with no children.
    VirtualEnt* firstChild() const;
};

// An entity collapsed to a lower dimension; its real entities count only withCollapsed.
class TQGEOM_API CollapsedEnt : public VirtualEnt {
public:
    CollapsedEnt() = default;
    explicit CollapsedEnt(const std::shared_ptr<VirtualEnt>& hidden) : hidden(hidden) {}

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumRealEnt(bool withCollapsed) const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    // Without collapsed entities the caller's list is left as it was.
    void getRealEnt(bool withCollapsed, RealEntList& out) const override;
    void getKeptRealEnt(bool withCollapsed, RealEntList& out) const override;
    bool getRealEntSequence(RealEntSequence& out) override;
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    int getRealIx() const override;
    void writeText(std::string& text) const override;
    void renumberReal(const std::map<int, int>& oldToNew) override;
    // A hidden real entity not yet renumbered that is turned or split becomes a composite of
    // its new entities.
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    bool isCollapsed() const override;
    void collectCollapsed(std::set<int>& realIx) const override;
    void collectMerged(std::set<int>& realIx) const override;
    // A hidden real entity stays whole (one copy); a hidden entity that splits into several
    // pieces is refused with "Unsupported_operation_on_virtual_geometry".
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    // Every part stays collapsed.
    void splitConnected(int dim, const std::set<int>& cut, const DomAdj& adj, EntList& out) override;
    // The hidden entity's answer.
    std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx) override;
    void setRenumbered(bool renumbered) override;
    void readText(const std::string& text, std::size_t& pos) override;

    std::shared_ptr<VirtualEnt> hidden;
};

// Entities merged into one: the first child is kept, the others absorbed.
class TQGEOM_API MergedEnt : public VirtualEnt {
public:
    int getNumRealEnt(bool withCollapsed) const override;
    void fillKeptRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    // The kept child's.
    int getRealIx() const override;
    void renumberReal(const std::map<int, int>& oldToNew) override;
    using VirtualEnt::renumberReal;
    bool isMerged() const override;
    // Every real index of the entity.
    void collectMerged(std::set<int>& realIx) const override;
    void setRenumbered(bool renumbered) override;

    EntList children;

protected:
    MergedEnt() = default;
    explicit MergedEnt(const EntList& children) : children(children) {}
    // The first child; "TOLVEX_assertion_failure" without children.
    VirtualEnt& kept() const;
};

class TQGEOM_API MergedVtx : public MergedEnt, public std::enable_shared_from_this<MergedVtx> {
public:
    MergedVtx() = default;
    explicit MergedVtx(const EntList& children) : MergedEnt(children) {}

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    bool getRealEntSequence(RealEntSequence& out) override;
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    // The kept vertex of a real vertex of the entity.
    bool getKeptRealIx(int realIx, int& keptIx) const override;
    int getRealDirection(int realIx) const override;
    void writeText(std::string& text) const override;
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    using MergedEnt::renumberReal;
    void collectCollapsed(std::set<int>& realIx) const override;
    void readText(const std::string& text, std::size_t& pos) override;
};

class TQGEOM_API MergedEdg : public MergedEnt, public std::enable_shared_from_this<MergedEdg> {
public:
    MergedEdg() = default;
    MergedEdg(const EntList& children, const std::vector<int>& directions)
        : MergedEnt(children), directions(directions)
    {
    }

    std::shared_ptr<VirtualEnt> clone() const override;
    int getNumKeptRealEnt(bool withCollapsed) const override;
    // The kept child's positions, each with the parallel pairs of the other children appended;
    // "Internal_geometry_error" for a child of another number of positions.
    bool getRealEntSequence(RealEntSequence& out) override;
    // A child against the edge writes its pairs turned, in their order.
    void fillRealEnt(bool withCollapsed, RealEntList& out, std::size_t& pos) const override;
    void writeText(std::string& text) const override;
    // A real child that is turned gets its direction negated; one that is split becomes a
    // composite of its new entities in its place.
    void renumberReal(const std::vector<RealEntList>& oldToNew) override;
    using MergedEnt::renumberReal;
    void collectCollapsed(std::set<int>& realIx) const override;
    // Every child split at the positions along it, the pieces and vertices at one place merged;
    // "TOLVEX_assertion_failure" when the children give other pieces or flags than the kept one.
    void partitionEdgeFromParam(const std::vector<double>& params, GeomRealCopyWrapper& geom,
                                const Array<int, 2>& edgVtx, bool& atStart, bool& atEnd, double tol,
                                EntList& vtxEnts, EntList& edgEnts, std::vector<int>& vtxMap,
                                std::vector<int>& edgMap) override;
    // With flag every child at its own parameters, the new vertices apart; without, the kept
    // child's parameters carried over to the others and the new vertices at one place merged.
    void partitionVertexEdge(const std::map<int, std::vector<double>>& params, int flag, GeomRealCopyWrapper& geom,
                             EntList& vtxEnts, std::shared_ptr<VirtualEnt>& replacement, std::vector<int>& vtxMap,
                             std::vector<int>& edgMap) override;
    // The j-th pieces of all children merged, splitVtx left alone; children that split
    // differently are refused with "Internal_geometry_error" ("Unexpected partitioning of merged
    // edge.").
    void splitAtVertices(const std::set<int>& vtx, const Array<int, 2>& edgVtx, EntList& out,
                         std::vector<int>& splitVtx) override;
    // Every child collapsed by the set in place; the edge itself.
    std::shared_ptr<VirtualEnt> collapseRealEnt(const std::set<int>& realIx) override;
    // Reverses the kept child and negates the other children's directions.
    void swapEdgOrient(GeomReal& real) override;
    // The kept child's.
    double getEdgeLength(const GeomReal& real) const override;
    void readText(const std::string& text, std::size_t& pos) override;

    std::vector<int> directions;
};

}  // namespace vngeom
