#pragma once

#include "tqgeom/adjacencygraph.h"
#include "tqgeom/tqgeom_export.h"
#include "vnvec/smallset.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vngeom {

// How void regions appear in the lists of the top dimension.
enum VoidRegionHandling {
    IgnoreVoidRegions = 0,    // left out; domain k is list or entry k
    MergeVoidRegions = 1,     // one void region 0; domain k is k + 1
    SeparateVoidRegions = 2,  // finite void j is -j, the exterior 0, domain k is k + 1
};

// The orientation of an entity in a chain or loop.
enum Direction : int {
    DirAlong = 1,     // along the entity's own orientation
    DirAgainst = -1,  // against it
};

// The class of an isolated edge with respect to the face (or faces) it lies in.
enum IsolEdgType : int {
    IsolEdgAttached = 0,  // held at both ends or on a cycle: removing it changes the face
    IsolEdgFree = 1,      // on a tree hanging free
    IsolEdgMixed = 2,     // the faces disagree, or it also bounds a face
};

// The topological adjacency of one geometry: entity counts per dimension 0 .. sdim, finite
// voids and signed adjacency graphs per pair of dimensions, from which the per-entity lists
// are derived on demand and cached. In the graphs domain k is region k + 1, the exterior void
// 0 and finite void j is -j. Graphs given at construction are kept, those of a graph maker are
// made on first request; graphs and lists are published once, process-wide locks guard the
// lazy sorting of the graphs and the publication; readers take no lock.
class TQGEOM_API DomAdj {
public:
    using AdjList = vnvec::SmallSet<std::pair<int, int>, 4>;
    using AdjLists = std::vector<AdjList>;
    using Graph = AdjacencyGraph<int>;
    using GraphPtr = std::shared_ptr<Graph>;
    using EdgeChain = std::vector<std::pair<int, Direction>>;
    using EdgeLoops = std::vector<EdgeChain>;
    // The graph of the pair (d1, d2); may run on several threads at once.
    using GraphMaker = std::function<GraphPtr(int d1, int d2)>;

    DomAdj(const DomAdj&) = delete;
    DomAdj& operator=(const DomAdj&) = delete;

    // Isolated entities below a region: domadjisol.cpp.
    // Appends the entities of list region of (sdim, sdim - 1) that lie inside it (sign 2).
    virtual void getIsolBndSub(int region, std::vector<int>& out);
    virtual ~DomAdj() = 0;

    // Lists of a dimension pair: domadj.cpp.
    // The lists from dimension d1 to d2, one per entity (or region) of d1; valid as long as the
    // adjacency lives. Requests with both dimensions below sdim, and merged requests without
    // finite voids, are served by the separate lists.
    virtual const AdjLists& getAdjForDimPair(int d1, int d2, VoidRegionHandling handling) const;

    // Connected components: domadjconcomp.cpp.
    // Connected components. Component maps are 1-based, numbered by ascending smallest member.
    // Components of ents under same-dimension adjacency, and where viaDims[k] is 1 also through
    // shared entities of dimension k <= dim - 2.
    virtual int getAdjConComp(int dim, const std::set<int>& ents, const std::vector<int>& viaDims,
                              std::map<int, int>& out) const;
    // Components of ents connected through the lower-dimensional entities that lowerSel allows.
    virtual int getAdjConComp(int dim, const std::set<int>& ents, const std::vector<std::vector<int>>& lowerSel,
                              std::map<int, int>& out) const;
    int getNumConComp() const;
    // Selection: empty, or per dimension one flag per entity (1 selects); rewritten to the local
    // numbers 1, 2, ... of the selected entities. comp gets one component per selected entity.
    int getEntityConCompIDAux(std::vector<std::vector<int>>& sel, std::vector<int>& offsets,
                              std::vector<int>& comp) const;
    // One row per dimension; the top row has a leading element for the void region.
    int getEntityConCompID(std::vector<std::vector<int>>& out) const;
    int getEntityConCompID(std::vector<std::vector<int>>& sel, std::vector<std::vector<int>>& out) const;
    // Components of ents under the connections (members of ents); empties pairs unless ents is
    // small against the dimension.
    int getAdjConCompResult(int dim, const std::set<int>& ents, std::vector<std::pair<int, int>>& pairs,
                            std::map<int, int>& out) const;
    // Components of ents connected across entities of dim - 1 that bound exactly two members.
    int getMfdConComp(int dim, const std::set<int>& ents, std::map<int, int>& out) const;

    // Isolated entities: domadjisol.cpp.
    // Isolated entities; 2-dimensional and region indices in the merged numbering.
    bool checkIsolVtxInEnt2(int ent) const;
    bool checkIsolEdgInEnt2(int ent) const;
    bool checkIsolVtxInDom3(int region) const;
    bool checkIsolEdgInDom3(int region) const;
    // Classifies the isolated edges isol of a face (or face group) with boundary edges bnd;
    // never overwrites an entry of types.
    void determineIsolEdgTypeFacAux(const std::set<int>& isol, const std::set<int>& bnd,
                                    std::map<int, IsolEdgType>& types) const;
    void determineIsolEdgTypeFac(int face, std::map<int, IsolEdgType>& types) const;
    // Every isolated edge of a 3D adjacency over all faces.
    void determineIsolEdgType(std::map<int, IsolEdgType>& types) const;

    // Edge loops and directions: domadjloops.cpp.
    // Edge loops and chains.
    // The boundary loops of a face, one per connected group, ordered by smallest edge; attached
    // isolated edges (with allIsol every isolated edge) are walked out and back.
    EdgeLoops getEdgeLoops(int face, bool allIsol) const;
    // The boundary loops of the union of the faces.
    EdgeLoops getEdgeLoops(const std::vector<int>& faces) const;
    // Peels every closed loop off edges, removing its edges; unless keepOpen also drops open
    // chains with two free ends.
    EdgeLoops getEdgeLoops(std::set<int>& edges, bool keepOpen) const;
    // Orders edges into one loop (true) or open chain (false) with its vertex list.
    bool getConsecutiveEdges(const std::set<int>& edges, EdgeChain& chain, std::vector<int>& vertices) const;
    static void reverseOrdering(EdgeChain& chain, std::vector<int>& vertices);
    // Three rows: the edges, their directions and their entry vertices.
    std::vector<std::vector<int>> getEdgeLoopWithVertex(const EdgeChain& loop) const;
    static void rotateEdgeLoop(int vertex, EdgeChain& loop, std::vector<int>& vertices);
    static void getAdjPosNeg(const std::pair<int, int>& a, const std::pair<int, int>& b, int& pos, int& neg);
    static bool getCommonEntities(const AdjList& a, const AdjList& b, std::vector<int>& out);
    static Direction getRelativeDirection(const AdjList& a, const AdjList& b);
    static Direction getDirection(const AdjList& list, int entity);

    // Graphs, checksums, compaction: domadj.cpp.
    // The graph's entries sorted by (from, to), taken under the process-wide graph lock: the
    // first taker sorts.
    static const std::vector<Graph::Entry>& sortedEntries(Graph& graph);
    // out[i] = the graph stored for (dimPairs[0][i], dimPairs[1][i]), shared.
    void getAdjGraphs(const std::vector<std::vector<int>>& dimPairs, std::vector<GraphPtr>& out) const;

    // 32-bit topology checksum (sdim 1 to 3).
    std::uint32_t calcAdjChecksum();
    std::uint32_t addChecksumForDimPair(int hash, int d1, int d2);

    // Renumbers lists after entities were removed: list i goes to out[listMap[i]], entry x
    // becomes entityMap[x]; negative map values drop the list or entry.
    static void compactify(const AdjLists& lists, const std::vector<int>& listMap, const std::vector<int>& entityMap,
                           AdjLists& out);

    int getSDim() const { return sdim_; }
    const std::vector<int>& getNumEnt() const { return numEnt_; }
    int getNumEnt(int d) const { return numEnt_[d]; }
    int getNumVoids() const { return numVoids_; }

protected:
    // Construction and checks: domadj.cpp.
    // dimPairs[0][i] and dimPairs[1][i] are the dimensions of graphs[i]. Checks nothing.
    DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
           const std::vector<GraphPtr>& graphs, int numVoids);
    // The graphs of dimPairs (two rows of one length) made by makeGraph when first needed.
    DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
           GraphMaker makeGraph, int numVoids);

    // List i; "Internal_geometry_error" when there is none.
    static const AdjList& listAt(const AdjLists& lists, int i);
    // "Internal_geometry_error" unless x is an entity of dimension d.
    void checkEntity(int d, int x) const;

private:
    struct GraphView {
        const std::vector<Graph::Entry>* entries;
        bool reversed;
    };
    // Construction and lists: domadj.cpp.
    DomAdj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
           std::vector<GraphPtr> graphs, GraphMaker makeGraph, int numVoids);
    // The sorted entries of the graph of (d1, d2), or of (d2, d1) read reversed.
    GraphView graphFor(int d1, int d2) const;
    // The graph of pair k of the construction, made and published on first request.
    const GraphPtr& graphAt(int k) const;
    // Isolated entities: domadjisol.cpp.
    static void splitIsolated(const AdjList& faceEdges, std::set<int>& isol, std::set<int>& bnd);
    // Edge loops: domadjloops.cpp.
    bool peelEdgeLoops(std::set<int>& edges, bool keepOpen, EdgeLoops& loops) const;
    // Lists: domadj.cpp.
    int listCount(int d1, VoidRegionHandling handling) const;
    // The number of the graph of (d1, d2), -1 for none or a dimension outside 0 .. sdim.
    int graphIndexOf(int d1, int d2) const;
    std::shared_ptr<AdjLists> buildLists(int d1, int d2, VoidRegionHandling handling) const;
    const AdjLists& publish(int slot, std::shared_ptr<AdjLists> lists) const;

    int sdim_;
    std::vector<int> numEnt_;
    int numVoids_;
    // Per pair slot (sdim + 1) * d1 + d2 the number of its graph, -1 for none.
    std::vector<int> graphIndex_;
    std::vector<std::pair<int, int>> graphPairs_;
    GraphMaker makeGraph_;
    // Per pair; the owner is written once under the cache lock, the flag set with release and
    // read with acquire.
    mutable std::vector<GraphPtr> graphs_;
    mutable std::unique_ptr<std::atomic<bool>[]> graphMade_;
    // Slot ((sdim + 1) * d1 + d2) * 3 + handling; the owner is written once under the cache
    // lock, the pointer published with release and read with acquire.
    mutable std::vector<std::shared_ptr<AdjLists>> listCache_;
    mutable std::unique_ptr<std::atomic<const AdjLists*>[]> published_;
};

}  // namespace vngeom
