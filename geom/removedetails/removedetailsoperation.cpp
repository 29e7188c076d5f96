/*
 * Carries out the operations that remove-details steps ask for and reports them. Each one builds
 * an input, notes the entity counts, calls virtualize, updates the process's counters, writes the
 * record and then lets the process's entity numbers follow the geometry. The counts must be taken
 * before virtualize, and the record uses the numbers from before the operation. After a failed
 * virtualize the counters and numbers stay as they were and the record carries an error, except in
 * ignoreFaces, which throws.
 */
#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

namespace vngeom {

namespace {

constexpr const char* rdoSource = "removedetailsoperation";

// The virtual entity counts an operation may change.
struct RdoCounts {
    explicit RdoCounts(const Geom3Virtual& g)
        : vtx(g.getNumVtx()), edg(g.getNumEdg()), fac(g.getNumFac()), dom(g.getNumDom())
    {
    }
    int vtx;
    int edg;
    int fac;
    int dom;
};

void rdoAssert(bool holds, int line)
{
    if (!holds)
        throw vnbase::Exception(rdoSource, line, "TOLVEX_assertion_failure");
}

void rdoRequireRemoved(int removed, std::size_t listed, int line)
{
    // The sign is tested first, since a negative count cast to an unsigned size would become a
    // huge number.
    if (removed < 0 || static_cast<std::size_t>(removed) != listed)
        throw vnbase::Exception(rdoSource, line, "Internal_error_remove_details");
}

// The domains an operation removed, added to the process's count; a growing count is refused.
void rdoCountDomains(AutomaticVirtualProcess& process, const RdoCounts& before, const Geom3Virtual& g, int line)
{
    // Three domains before and one after add 2 to the count; an unchanged number adds nothing.
    const int removed = before.dom - g.getNumDom();
    rdoAssert(removed >= 0, line);
    process.nCollapsedDom += removed;
}

// The process's entity numbers follow the operation just applied.
void rdoFollow(AutomaticVirtualProcess& process, const Geom3Virtual& g)
{
    process.updateEntities(*g.getAssocHistory()->getParentMap(0));
}

AutomaticVirtualProcess::Selections rdoInput(const std::vector<int>& entities) { return {{"input", entities}}; }

// A collapse whose operation reports under key the entities it handled: the record lists those
// (or, after a failure, the given ones); nothing is recorded when that list is empty. apply adds
// to the counters after a success.
template <typename Apply>
bool rdoRecordCollapse(const std::vector<int>& given, bool failed, const vnbase::Prop& out, const char* key,
                       AutomaticVirtualProcess& process, Geom3Virtual& g, vnbase::Prop& output, const char* name,
                       const AutomaticVirtualProcess::Properties& properties, Apply apply)
{
    const std::vector<int> entities = failed ? given : out.getVectorInt(key);
    // An empty list after a success means that nothing was handled. The false goes back through
    // collapseFaces or collapseFaceRegions, with counters, output and entity numbers left alone.
    if (entities.empty())
        return false;
    if (!failed)
        apply();
    RemoveDetailsOperation::setOutput(output, name, rdoInput(entities), properties, failed);
    if (!failed)
        rdoFollow(process, g);
    // True after a failure as well, since the failed attempt has been written to the output.
    return true;
}

}  // namespace

// Reduces a vnbase::Exception from virtualize to a true result, so that the operation can record
// it; other exceptions pass through.
bool virtualizeFailed(Geom3Virtual& geometry, vnbase::Prop& input, vnbase::Prop& output)
{
    try {
        geometry.virtualize(input, output);
    } catch (const vnbase::Exception&) {
        return true;
    }
    return false;
}

RemoveDetailsOperation::~RemoveDetailsOperation() = default;

bool RemoveDetailsOperation::execute(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    if (!run(process, geometry, output))
        return false;
    // Done once run reports an operation; a step that did nothing leaves the process's render
    // state as it was.
    process.resetRenderDrawGeom();
    return true;
}

void RemoveDetailsOperation::ignoreVertices(const std::vector<int>& vertices, AutomaticVirtualProcess& process,
                                            Geom3Virtual& geometry, vnbase::Prop& output)
{
    vnbase::Prop in = removedetails_steps::operationInput("ignovtx", vertices, {"keepformesh"});
    vnbase::Prop out;
    const RdoCounts before(geometry);
    const bool failed = virtualizeFailed(geometry, in, out);
    // Counts the actual fall in the number of vertices. Unlike for edges and faces, it need not
    // match the length of the list.
    if (!failed)
        process.nIgnoredVtx += before.vtx - geometry.getNumVtx();
    setOutput(output, "IgnoreVertices", rdoInput(vertices), {}, failed);
    if (!failed)
        rdoFollow(process, geometry);
}

void RemoveDetailsOperation::ignoreEdges(const std::vector<int>& edges, AutomaticVirtualProcess& process,
                                         Geom3Virtual& geometry, vnbase::Prop& output)
{
    vnbase::Prop in = removedetails_steps::operationInput("ignoedg", edges, {"ignoadj", "keepformesh"});
    vnbase::Prop out;
    const RdoCounts before(geometry);
    const bool failed = virtualizeFailed(geometry, in, out);
    if (!failed) {
        const int removed = before.edg - geometry.getNumEdg();
        // The fall must equal the length of the list, so an edge listed twice, or a further edge
        // lost along the way, throws before the counter and the output change.
        rdoRequireRemoved(removed, edges.size(), __LINE__);
        process.nIgnoredEdg += removed;
    }
    AutomaticVirtualProcess::Properties properties;
    // Goes into the record alone; the input of virtualize was complete before.
    AutomaticVirtualProcess::set(properties, "ignorevtx", false);
    setOutput(output, "IgnoreEdges", rdoInput(edges), properties, failed);
    if (!failed)
        rdoFollow(process, geometry);
}

void RemoveDetailsOperation::ignoreFaces(const std::vector<int>& faces, AutomaticVirtualProcess& process,
                                         Geom3Virtual& geometry, vnbase::Prop& output)
{
    vnbase::Prop in = removedetails_steps::operationInput("ignofac", faces, {"ignoadj", "keepformesh"});
    vnbase::Prop out;
    const RdoCounts before(geometry);
    // A failure here throws and is not recorded, which is why the record below passes a fixed
    // false for the error.
    rdoAssert(!virtualizeFailed(geometry, in, out), __LINE__);
    const int removed = before.fac - geometry.getNumFac();
    rdoRequireRemoved(removed, faces.size(), __LINE__);
    // Faces whose removal also cost domains count as collapsed domains and not as ignored faces.
    // Two faces that take the domains from 3 to 1 add 2 to nCollapsedDom and nothing to
    // nIgnoredFac.
    if (geometry.getNumDom() == before.dom)
        process.nIgnoredFac += removed;
    else
        rdoCountDomains(process, before, geometry, __LINE__);
    AutomaticVirtualProcess::Properties properties;
    AutomaticVirtualProcess::set(properties, "ignoreadj", false);
    setOutput(output, "IgnoreFaces", rdoInput(faces), properties, false);
    rdoFollow(process, geometry);
    // Tested after the entity numbers have followed: the process may hold no side faces of thin
    // domains once faces have been ignored.
    rdoAssert(process.thinDomainSideFaces.empty(), __LINE__);
}

void RemoveDetailsOperation::collapseEdges(const std::vector<int>& edges, AutomaticVirtualProcess& process,
                                           Geom3Virtual& geometry, vnbase::Prop& output)
{
    vnbase::Prop in = removedetails_steps::collapseInput(1, edges, 0.0);
    vnbase::Prop out;
    const RdoCounts before(geometry);
    const bool failed = virtualizeFailed(geometry, in, out);
    if (!failed) {
        // Takes the whole fall in the number of edges, so edges that vanish along with the listed
        // ones are counted too.
        process.nCollapsedEdg += before.edg - geometry.getNumEdg();
        rdoCountDomains(process, before, geometry, __LINE__);
    }
    AutomaticVirtualProcess::Properties properties;
    AutomaticVirtualProcess::set(properties, "ignoremerged", false);
    setOutput(output, "CollapseEdges", rdoInput(edges), properties, failed);
    if (!failed)
        rdoFollow(process, geometry);
}

bool RemoveDetailsOperation::collapseFaces(const std::vector<int>& faces, AutomaticVirtualProcess& process,
                                           Geom3Virtual& geometry, vnbase::Prop& output, double size)
{
    vnbase::Prop in = removedetails_steps::collapseInput(2, faces, size);
    vnbase::Prop out;
    const RdoCounts before(geometry);
    const bool failed = virtualizeFailed(geometry, in, out);
    AutomaticVirtualProcess::Properties properties;
    AutomaticVirtualProcess::set(properties, "ignoremerged", false);
    // The same size that went into the collapse input, repeated for the record.
    AutomaticVirtualProcess::set(properties, "maxfaceperimeter", size);
    return rdoRecordCollapse(faces, failed, out, "collapsedfac", process, geometry, output, "CollapseFaces",
                             properties, [&] {
                                 // Takes the faces the operation reports, not the fall in the
                                 // number of faces, so the counter agrees with the list in the
                                 // record.
                                 process.nCollapsedFac += static_cast<int>(out.getVectorInt("collapsedfac").size());
                                 rdoCountDomains(process, before, geometry, __LINE__);
                             });
}

bool RemoveDetailsOperation::collapseFaceRegions(const std::vector<int>& faces, AutomaticVirtualProcess& process,
                                                 Geom3Virtual& geometry, vnbase::Prop& output, double width)
{
    vnbase::Prop in = removedetails_steps::regionCollapseInput(faces, process, width);
    vnbase::Prop out;
    const RdoCounts before(geometry);
    const bool failed = virtualizeFailed(geometry, in, out);
    // Set before the record is decided, so narrow regions that were found count as detail even
    // when no face was processed and the result is false.
    if (!failed && out.getInt("narrowfound") > 0)
        process.anyDetailFound = true;
    AutomaticVirtualProcess::Properties properties;
    AutomaticVirtualProcess::set(properties, "maxwidth", width);
    return rdoRecordCollapse(faces, failed, out, "facprocessed", process, geometry, output, "CollapseFaceRegions",
                             properties, [&] {
                                 // Counts regions, while the record lists the faces under
                                 // facprocessed; one region may span several faces.
                                 process.nCollapsedFacRegions += out.getInt("narrowcoll");
                                 rdoCountDomains(process, before, geometry, __LINE__);
                             });
}

void RemoveDetailsOperation::setOutput(vnbase::Prop& output, const std::string& name,
                                       const AutomaticVirtualProcess::Selections& selections,
                                       const AutomaticVirtualProcess::Properties& properties, bool hasError)
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    // Names and values are filled in step, so entry i of one belongs to entry i of the other; the
    // selections below follow the same rule.
    for (const auto& [key, value] : properties) {
        names.push_back(key);
        values.push_back(value);
    }
    std::vector<std::string> selectionNames;
    std::vector<std::vector<int>> entities;
    for (const auto& [key, list] : selections) {
        selectionNames.push_back(key);
        std::vector<int>& oneBased = entities.emplace_back(list);
        // Entity numbers start at 0 inside and at 1 in the output: {0, 4} is written as {1, 5}.
        // The shift is made on a copy, so the selections passed in keep their numbers.
        for (int& e : oneBased) ++e;
    }
    // Written after a failed operation too; hasError is what tells the two cases apart.
    output.setInt("VirtOpContinue", 1);
    output.setString("VirtOpName", name);
    output.setInt("hasError", hasError ? 1 : 0);
    output.setVectorString("VirtOpProperties", names);
    output.setVectorString("VirtOpValues", values);
    output.setVectorString("VirtOpSelections", selectionNames);
    output.setVector2Int("VirtOpSelectionEntities", entities);
}

RenderingMesh& RemoveDetailsOperation::getRenderMeasures(AutomaticVirtualProcess& process) const
{
    // A step whose query() is -1 must not ask for the mesh, and for the other steps a missing mesh
    // is an error.
    rdoAssert(query() != -1, __LINE__);
    if (!process.renderingMesh)
        throw vnbase::Exception(rdoSource, __LINE__, "Internal_error_remove_details");
    // The mesh stays with the process, so the reference must not be used after the process lets go
    // of it.
    return *process.renderingMesh;
}

}  // namespace vngeom
