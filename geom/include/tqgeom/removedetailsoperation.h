#pragma once

#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/domadj.h"
#include "tqgeom/tqgeom_export.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class EdgePolygon;
class Geom3Virtual;
namespace vnbase {
class Prop;
}

namespace vngeom {

class VirtualTopo;

// Runs geometry.virtualize(input, output): false when it succeeded, true when it threw a
// vnbase::Exception (dropped; other exceptions pass through).
TQGEOM_API bool virtualizeFailed(Geom3Virtual& geometry, vnbase::Prop& input, vnbase::Prop& output);

// One remove-details step: looks for one kind of detail and, when it finds some, applies one
// virtual operation through an emitter, which writes the operation record into the output.
// Step objects are shared by the process's lists and keep no state. Failures name the source
// "removedetailsoperation".
class TQGEOM_API RemoveDetailsOperation {
public:
    virtual ~RemoveDetailsOperation() = 0;

    // The render level the step needs: -1, 0 or 13.
    virtual int query() const = 0;
    // True when an operation was applied and recorded.
    virtual bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) = 0;

    // run; after an applied operation the process's display triangulation is dropped.
    bool execute(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output);

    // The emitters: one virtual operation on the entities (0-based), the process's counters and
    // entity sets kept up to date, one record written. A failed operation is recorded with
    // "hasError" 1 and changes no counter (ignoreFaces turns it into "TOLVEX_assertion_failure").
    void ignoreVertices(const std::vector<int>& vertices, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                        vnbase::Prop& output);
    void ignoreEdges(const std::vector<int>& edges, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                     vnbase::Prop& output);
    void ignoreFaces(const std::vector<int>& faces, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                     vnbase::Prop& output);
    void collapseEdges(const std::vector<int>& edges, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                       vnbase::Prop& output);
    // True when a record was written: nothing is recorded when nothing collapsed.
    bool collapseFaces(const std::vector<int>& faces, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                       vnbase::Prop& output, double size);
    // Needs the process's display triangulation ("Internal_error_remove_details" without one).
    bool collapseFaceRegions(const std::vector<int>& faces, AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                             vnbase::Prop& output, double width);
    // The operation record: "VirtOpContinue" 1, the name, "hasError", the properties and the
    // selections with their entities written 1-based.
    static void setOutput(vnbase::Prop& output, const std::string& name,
                          const AutomaticVirtualProcess::Selections& selections,
                          const AutomaticVirtualProcess::Properties& properties, bool hasError);
    // The process's render measure cache; "TOLVEX_assertion_failure" for a step of level -1,
    // "Internal_error_remove_details" when the process holds none.
    RenderingMesh& getRenderMeasures(AutomaticVirtualProcess& process) const;
};

// Vertices between tangent-continuous edges.
class TQGEOM_API RemoveDetailsIgnoreContVtx : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Thin domains collapsed onto their rim faces.
class TQGEOM_API RemoveDetailsCollapseFacThinDom : public RemoveDetailsOperation {
public:
    int query() const override { return 13; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;

    // Whether the domain is a plate thinner than s with two sides at least s wide, joined by a
    // rim of small face groups that each touch both sides. Then rims gets the rim groups in
    // ascending (area, group) order and sides the two side groups, the larger first; faces
    // ascend within each group. Measures come from the display triangulation.
    static bool findThinDomain(Geom3Virtual& geometry, int domain, RenderingMesh& measures,
                               std::vector<std::vector<int>>& rims, std::vector<std::vector<int>>& sides, double s);
    // Whether the domain is a detail: thinner than s as a thin domain is measured, its volume over
    // the mean area of its two largest groups of normal-continuous faces (one group counting
    // twice); false when a measure is not complete.
    static bool isDetailDomain(Geom3Virtual& geometry, int domain, RenderingMesh& measures, double s);
    // Whether the thin domain can go: no isolated entity inside it, at least one side that lies
    // between two domains and merges without touching mesh control, and every rim face
    // collapsible on its own. The flags tell which side may be ignored.
    static bool checkThinDomainCollapse(Geom3Virtual& geometry, const VirtualTopo& topo, int domain,
                                        const std::vector<std::vector<int>>& rims,
                                        const std::vector<std::vector<int>>& sides, bool& firstAllowed,
                                        bool& secondAllowed);
};

// The side faces of thin domains ignored.
class TQGEOM_API RemoveDetailsIgnoreFacThinDom : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Small and sliver faces collapsed.
class TQGEOM_API RemoveDetailsCollapseSmallSliverFac : public RemoveDetailsOperation {
public:
    int query() const override { return 13; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;

    // Whether the face is a strip whose sides continue, seen from one of its domains, into a
    // thin wall of neighbours outside described: such a face is left to the narrow regions.
    static bool continuesNarrowStrip(double s, Geom3Virtual& geometry, int face, const std::set<int>& described);
};

// Edges across narrow face regions ignored.
class TQGEOM_API RemoveDetailsIgnoreEdgFacRegions : public RemoveDetailsOperation {
public:
    int query() const override { return 0; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;

    // The edges, ascending, that the narrow regions (narrower than s) of the faces free of mesh
    // control want ignored, found on the process's display triangulation.
    static std::vector<int> findEdgesToIgnore(Geom3Virtual& geometry, AutomaticVirtualProcess& process,
                                              const std::vector<int>& faces, double s);
};

// Narrow face regions collapsed, unless the collapse would take away a domain that is no detail:
// such a domain keeps its faces, and so does every face sharing a vertex with them.
class TQGEOM_API RemoveDetailsCollapseFacRegions : public RemoveDetailsOperation {
public:
    int query() const override { return 0; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Vertices inside chains of short edges (at most the detail size long) ignored, so that the
// chains merge into composite edges at least the detail size long where they can.
class TQGEOM_API RemoveDetailsIgnoreVtxShortEdg : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// A run of consecutive edges of one ordered chain: the chain positions first .. last (last
// below first after a merge across the start of a closed chain) and their total arc length.
struct TQGEOM_API EdgeChainSegment {
    // Takes over the start of the segment before it, adding its length.
    void mergePrevious(const EdgeChainSegment& previous);
    // Takes over the end of the segment after it, adding its length.
    void mergeNext(const EdgeChainSegment& next);

    int first;
    int last;
    double length;
};

// The tangent value of a vertex not measured: above every cosine.
inline constexpr double unmeasuredTangentValue = 2.0;

// The chains of the short edges joined at smooth ignorable vertices, on the adjacency adj of a
// virtual geometry with meshAdj that of its mesh geometry and polygons indexed by edge.
// vertexFlags (resized to the vertex count, new entries false) ends true for every vertex of a
// short edge that topo finds ignorable, mesh-keep edges counted, and whose tangent cosine is at
// least cos(angle); tangentValues (resized the same, new entries unmeasuredTangentValue) keeps
// the first cosine measured at each ignorable vertex of a short edge. chains becomes one list
// per chain of short edges joined at flagged vertices, in the order of their smallest edges, its
// edges ascending, each along its own orientation. A short edge without two vertex entries:
// "TOLVEX_assertion_failure".
TQGEOM_API void getShortEdgeChains(const std::set<int>& shortEdges,
                                   const std::vector<std::shared_ptr<EdgePolygon>>& polygons, const DomAdj& adj,
                                   const DomAdj& meshAdj, const VirtualTopo& topo, double angle,
                                   std::vector<bool>& vertexFlags, std::vector<double>& tangentValues,
                                   std::vector<DomAdj::EdgeChain>& chains);

// Edges that keep a short edge (below the detail size) from continuing a tangential
// neighbour ignored: at one end of it, the flat edges between two faces and the free edges
// inside a face, the end of the lower cost chosen.
class TQGEOM_API RemoveDetailsIgnoreEdgAdjShortEdg : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;

    // The cost of ignoring an edge inside one face, one between two faces, and one between two
    // curved faces that would leave an isolated edge behind.
    const double isolatedEdgeCost = 0.0;
    const double edgeCost = 1.0;
    const double isolatingEdgeCost = 4.0;
};

// Short edges (below the detail size) collapsed, except where they continue smoothly, carry mesh
// control, form more than one whole loop of a face or the ends of a narrow face.
class TQGEOM_API RemoveDetailsCollapseShortEdg : public RemoveDetailsOperation {
public:
    int query() const override { return 13; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;

    // Appends the edges, ascending, to collapse at the detail size with the continuation angle;
    // sets the process's anyDetailFound when a selected edge is short. Reads face measures from
    // the process's display triangulation ("Internal_error_remove_details" without one).
    static void findEdgesToCollapse(Geom3Virtual& geometry, AutomaticVirtualProcess& process, double size,
                                    double angle, std::vector<int>& edges);
};

// The edges of one long side of sliver faces (area at least the squared detail size, narrower
// than it) ignored, so that each sliver merges with its neighbour; the thinnest first.
class TQGEOM_API RemoveDetailsIgnoreEdgSliverFac : public RemoveDetailsOperation {
public:
    int query() const override { return 13; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Faces left isolated by the process ignored (in no step list).
class TQGEOM_API RemoveDetailsIgnoreIsolFac : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Edges left isolated by the process ignored.
class TQGEOM_API RemoveDetailsIgnoreIsolEdg : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

// Vertices left isolated by the process ignored.
class TQGEOM_API RemoveDetailsIgnoreIsolVtx : public RemoveDetailsOperation {
public:
    int query() const override { return -1; }
    bool run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output) override;
};

}  // namespace vngeom
