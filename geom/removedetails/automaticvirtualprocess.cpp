#include "tqgeom/automaticvirtualprocess.h"

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/removedetailsoperation.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/stringutil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <locale>
#include <map>
#include <numbers>
#include <sstream>

namespace vngeom {

namespace {

constexpr const char* avpSource = "automaticvirtualprocess";

using AvpSteps = std::vector<std::shared_ptr<RemoveDetailsOperation>>;

template <typename Step>
void avpAppend(AvpSteps& steps)
{
    steps.push_back(std::make_shared<Step>());
}

// A new step object at the end of both lists.
template <typename Step>
void avpAppendBoth(AvpSteps& first, AvpSteps& last)
{
    avpAppend<Step>(first);
    avpAppend<Step>(last);
}

[[noreturn]] void avpInvalidProperty(int line, const char* name)
{
    throw vnbase::Exception(avpSource, line, "Invalid_property_value", "Property_name", std::string(name));
}

// The largest extent of the geometry's box; 1.0 for none.
double avpSize(const Geom& geometry)
{
    double box[6];
    geometry.getBounds(box, true);
    double size = 0.0;
    for (int k = 0; k < 3; ++k) size = std::max(size, box[2 * k + 1] - box[2 * k]);
    return size == 0.0 ? 1.0 : size;
}

// The on/off option (absent means on) as a flag.
bool avpSwitch(vnbase::Prop& options, const char* key)
{
    options.check(key, true);
    return options.getInt(key) == 1;
}

double avpReal(vnbase::Prop& options, const char* key)
{
    options.check(key, true);
    return options.getDouble(key);
}

// The entity a pair names on one side: unchanged, or the 1-based form's output - 1.
std::pair<int, int> avpDecoded(const std::pair<int, int>& entry, bool oneBased)
{
    if (!oneBased)
        return {entry.first, GeomAssoc::decode(entry.second)};
    if (entry.second < 0)
        throw vnbase::Exception(avpSource, __LINE__, "TOLVEX_assertion_failure");
    return {entry.first, entry.second - 1};
}

}  // namespace

const std::array<double, 3> AutomaticVirtualProcess::detailScales = {0.1, 0.3, 1.0};

RenderingMesh::RenderingMesh(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& render, int level)
    : renderGeom(render), level(level)
{
    if (!render)
        throw vnbase::Exception(avpSource, __LINE__, "Internal_error_remove_details");
    const std::size_t sheets = static_cast<std::size_t>(render->getNumSheets());
    facArea.assign(sheets, -1.0);
    facAreaComplete.assign(sheets / 32 + 1, 0U);
    facPerimeter.assign(sheets, -1.0);
    entList.assign(1, 0);
}

std::size_t RenderingMesh::sheetSlot(int face) const
{
    if (face < 0 || static_cast<std::size_t>(face) >= facArea.size())
        throw vnbase::Exception(avpSource, __LINE__, "Internal_error_remove_details");
    return static_cast<std::size_t>(face);
}

double RenderingMesh::getFacArea(int face, bool& complete)
{
    const std::size_t k = sheetSlot(face);
    const std::uint32_t bit = 1U << (k % 32);
    std::uint32_t& word = facAreaComplete[k / 32];
    if (facArea[k] == -1.0) {
        entList[0] = face;
        facArea[k] = RenderDrawGeom3DAlgo::getMeasure(*renderGeom, 2, entList, complete);
        word = complete ? word | bit : word & ~bit;
    }
    complete = (word & bit) != 0;
    return facArea[k];
}

double RenderingMesh::getFacPerimeter(int face)
{
    const std::size_t k = sheetSlot(face);
    if (facPerimeter[k] == -1.0) {
        entList[0] = face;
        facPerimeter[k] = RenderDrawGeom3DAlgo::getBndMeasure(*renderGeom, 2, entList);
    }
    return facPerimeter[k];
}

double RenderingMesh::getBndMeasure(const std::vector<int>& faces)
{
    return RenderDrawGeom3DAlgo::getBndMeasure(*renderGeom, 2, faces);
}

double RenderingMesh::getDomVolume(int dom, bool& complete)
{
    entList[0] = dom;
    return RenderDrawGeom3DAlgo::getMeasure(*renderGeom, 3, entList, complete);
}

double equivalentWidth(double area, double perimeter)
{
    return perimeter / 4 - std::sqrt(std::max(0.0, perimeter * perimeter / 4 - 4 * area)) / 2;
}

AutomaticVirtualProcess::AutomaticVirtualProcess() : shortEdgAngleTol(std::numbers::pi / 3), stage(3) {}

AutomaticVirtualProcess::AutomaticVirtualProcess(const Geom& geometry, const std::shared_ptr<GeomMesh>& mesh,
                                                 vnbase::Prop& options)
    : shortEdgAngleTol(std::numbers::pi / 3), meshRender(mesh)
{
    const double size = avpSize(geometry);
    options.check("seldim", false);
    if (options.got("seldim"))
        selDim = options.getInt("seldim");
    if (selDim < -1 || selDim > 3)
        avpInvalidProperty(__LINE__, "seldim");
    if (selDim != -1)
        readSelection(geometry, options);
    shortEdges = avpSwitch(options, "shortedges");
    smallFaces = avpSwitch(options, "smallfaces");
    sliverFaces = avpSwitch(options, "sliverfaces");
    contVertices = avpSwitch(options, "contvertices");
    narrowFaceRegions = avpSwitch(options, "narrowfaceregions");
    thinDomains = avpSwitch(options, "thindomains");
    readSizes(options, size);
    contAngleTol = avpReal(options, "contangletol");
    findInitialIsolated(geometry);
    initProcessOperations();
}

AutomaticVirtualProcess::~AutomaticVirtualProcess() = default;

std::shared_ptr<AutomaticVirtualProcess> AutomaticVirtualProcess::createProcess()
{
    return std::make_shared<AutomaticVirtualProcess>();
}

std::shared_ptr<AutomaticVirtualProcess> AutomaticVirtualProcess::createProcess(const Geom& geometry,
                                                                                const std::shared_ptr<GeomMesh>& mesh,
                                                                                vnbase::Prop& options)
{
    return std::make_shared<AutomaticVirtualProcess>(geometry, mesh, options);
}

void AutomaticVirtualProcess::readSelection(const Geom& geometry, vnbase::Prop& options)
{
    const std::shared_ptr<DomAdj> held = geom3_cast(geometry).getDomAdj();
    const DomAdj& adj = dom3adj_cast(*held);
    options.check("selection", false);
    const std::vector<int> selection = options.getVectorInt("selection");
    const int count = geometry.getNumEnt(selDim);
    for (int s : selection)
        if (s < 1 || s > count)
            avpInvalidProperty(__LINE__, "selection");
    selFlags.clear();
    for (int d = 0; d < 4; ++d)
        selFlags.emplace_back(static_cast<std::size_t>(geometry.getNumEnt(d)), std::pair<bool, bool>{false, false});
    for (int s : selection) selFlags[static_cast<std::size_t>(selDim)][static_cast<std::size_t>(s - 1)].second = true;
    const int recordShift = selDim == 3 ? 0 : 1;
    for (int d = selDim - 1; d >= 0; --d) {
        const DomAdj::AdjLists& lists = adj.getAdjForDimPair(selDim, d, MergeVoidRegions);
        for (int s : selection)
            for (const auto& entry : lists[static_cast<std::size_t>(s - recordShift)])
                selFlags[static_cast<std::size_t>(d)][static_cast<std::size_t>(entry.first)].second = true;
    }
}

void AutomaticVirtualProcess::readSizes(vnbase::Prop& options, double size)
{
    options.check("maxrelsize", true);
    options.check("maxabssize", true);
    maxRelSize = options.getDouble("maxrelsize");
    if (maxRelSize == 0.0)
        maxRelSize = 0.001;
    const double given = options.getDouble("maxabssize");
    maxAbsSize = given != 0.0 ? given : maxRelSize * size;
    if (size <= maxAbsSize)
        throw vnbase::Exception(avpSource, __LINE__, "The_specified_maximum_detail_size_is_too_large");
    if (given != 0.0)
        maxRelSize = maxAbsSize / size;
}

void AutomaticVirtualProcess::findInitialIsolated(const Geom& geometry)
{
    const std::shared_ptr<DomAdj> held = geom3_cast(geometry).getDomAdj();
    const DomAdj& adj = dom3adj_cast(*held);
    const DomAdj::AdjLists& vtxEdg = adj.getAdjForDimPair(0, 1, MergeVoidRegions);
    for (std::size_t v = 0; v < vtxEdg.size(); ++v)
        if (vtxEdg[v].empty())
            initialIsolatedVertices.insert(static_cast<int>(v));
    std::map<int, IsolEdgType> types;
    adj.determineIsolEdgType(types);
    const DomAdj::AdjLists& edgFac = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    for (const auto& [edge, type] : types) {
        const DomAdj::AdjList& faces = edgFac[static_cast<std::size_t>(edge)];
        if (type == IsolEdgAttached && faces.empty())
            throw vnbase::Exception(avpSource, __LINE__, "TOLVEX_assertion_failure");
        if (type == IsolEdgFree ||
            (type == IsolEdgAttached && faces.size() == 1 && geometry.isEntityLinear(2, faces[0].first)))
            initialIsolatedEdges.insert(edge);
    }
    for (std::size_t e = 0; e < edgFac.size(); ++e)
        if (edgFac[e].empty())
            initialIsolatedEdges.insert(static_cast<int>(e));
    const DomAdj::AdjLists& facDom = adj.getAdjForDimPair(2, 3, MergeVoidRegions);
    for (std::size_t f = 0; f < facDom.size(); ++f)
        if (facDom[f].size() == 1)
            initialIsolatedFaces.insert(static_cast<int>(f));
}

void AutomaticVirtualProcess::initProcessOperations()
{
    AvpSteps first;
    AvpSteps last;
    if (contVertices)
        avpAppendBoth<RemoveDetailsIgnoreContVtx>(first, last);
    if (thinDomains) {
        avpAppendBoth<RemoveDetailsCollapseFacThinDom>(first, last);
        avpAppendBoth<RemoveDetailsIgnoreFacThinDom>(first, last);
    }
    if (smallFaces || sliverFaces) {
        avpAppend<RemoveDetailsCollapseSmallSliverFac>(first);
        if (sliverFaces) {
            avpAppend<RemoveDetailsIgnoreEdgSliverFac>(first);
            avpAppend<RemoveDetailsIgnoreEdgSliverFac>(last);
        }
        avpAppend<RemoveDetailsCollapseSmallSliverFac>(last);
    }
    if (narrowFaceRegions) {
        avpAppendBoth<RemoveDetailsIgnoreEdgFacRegions>(first, last);
        avpAppendBoth<RemoveDetailsCollapseFacRegions>(first, last);
    }
    if (shortEdges) {
        avpAppendBoth<RemoveDetailsIgnoreVtxShortEdg>(first, last);
        avpAppend<RemoveDetailsIgnoreEdgAdjShortEdg>(last);
        avpAppendBoth<RemoveDetailsCollapseShortEdg>(first, last);
    }
    avpAppendBoth<RemoveDetailsIgnoreIsolEdg>(first, last);
    avpAppendBoth<RemoveDetailsIgnoreIsolVtx>(first, last);
    if (contVertices)
        avpAppend<RemoveDetailsIgnoreContVtx>(last);
    operations = {first, first, last};
    stage = 0;
    opIndex = 0;
}

bool AutomaticVirtualProcess::finished() const { return stage == 3; }

std::shared_ptr<RemoveDetailsOperation> AutomaticVirtualProcess::peekNextOperation() const
{
    if (finished())
        throw vnbase::Exception(avpSource, __LINE__, "Internal_error_remove_details");
    return operations[static_cast<std::size_t>(stage)][static_cast<std::size_t>(opIndex)];
}

std::shared_ptr<RemoveDetailsOperation> AutomaticVirtualProcess::getNextOperation()
{
    std::shared_ptr<RemoveDetailsOperation> step = peekNextOperation();
    const int length = static_cast<int>(operations[static_cast<std::size_t>(stage)].size());
    opIndex = opIndex < length - 1 ? opIndex + 1 : 0;
    if (opIndex == 0)
        ++stage;
    return step;
}

int AutomaticVirtualProcess::getNextRenderLevel() const { return finished() ? -1 : peekNextOperation()->query(); }

double AutomaticVirtualProcess::getDetailScale() const
{
    const int handedOut = opIndex == 0 ? std::max(stage - 1, 0) : stage;
    return detailScales[static_cast<std::size_t>(handedOut)];
}

bool AutomaticVirtualProcess::selected(int dim, int ent) const
{
    if (selDim == -1)
        return true;
    if (dim > selDim)
        return false;
    return selFlags[static_cast<std::size_t>(dim)][static_cast<std::size_t>(ent)].second;
}

int AutomaticVirtualProcess::toRenderLevel(int level)
{
    if (level != -1 && level != 0 && level != 13)
        throw vnbase::Exception(avpSource, __LINE__, "Internal_error_remove_details");
    return level;
}

void AutomaticVirtualProcess::setRenderDrawGeom(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& render, int level)
{
    renderingMesh = std::make_shared<RenderingMesh>(render, toRenderLevel(level));
}

void AutomaticVirtualProcess::resetRenderDrawGeom() { renderingMesh.reset(); }

std::vector<std::pair<int, int>> AutomaticVirtualProcess::assocPairs(const GeomAssoc& assoc, int d)
{
    Sparse m = assoc.getAssocMap(d, d, false);
    m.finalize();
    const int shift = d == 3 ? 1 : 0;
    const std::uint64_t* start = m.colStartData();
    const std::uint64_t* rows = m.rowIndexData();
    const double* values = m.realData();
    std::vector<std::pair<int, int>> pairs;
    for (std::uint64_t c = static_cast<std::uint64_t>(shift); c < m.getN(); ++c)
        for (std::uint64_t k = start[c]; k < start[c + 1]; ++k) {
            if (rows[k] < static_cast<std::uint64_t>(shift))
                continue;
            const int out = static_cast<int>(rows[k]) - shift;
            pairs.emplace_back(static_cast<int>(c) - shift, values != nullptr && values[k] < 0 ? ~out : out);
        }
    return pairs;
}

void AutomaticVirtualProcess::updateEntities(const GeomAssoc& assoc)
{
    std::map<int, std::vector<std::pair<int, int>>> pairs;
    const auto pairsOf = [&pairs, &assoc](int d) -> const std::vector<std::pair<int, int>>& {
        auto found = pairs.find(d);
        if (found == pairs.end())
            found = pairs.emplace(d, assocPairs(assoc, d)).first;
        return found->second;
    };
    if (selDim != -1) {
        std::vector<int> counts;
        assoc.getNumOutputEnt(counts);
        // A map without a count for every dimension of the flags is refused before any changes.
        if (counts.size() < selFlags.size())
            throw vnbase::Exception(avpSource, __LINE__, "TOLVEX_assertion_failure");
        for (std::size_t d = 0; d < selFlags.size(); ++d) {
            std::vector<std::pair<bool, bool>>& flags = selFlags[d];
            for (auto& flag : flags) flag = {flag.second, true};
            const auto count = static_cast<std::size_t>(counts[d]);
            if (flags.size() < count)
                flags.resize(count, {true, true});
            assocUpdateEntities(pairsOf(static_cast<int>(d)), false, flags);
        }
    }
    const std::pair<int, std::set<int>*> sets[] = {{0, &initialIsolatedVertices},
                                                   {1, &initialIsolatedEdges},
                                                   {2, &initialIsolatedFaces},
                                                   {2, &thinDomainRimFaces},
                                                   {2, &thinDomainSideFaces}};
    for (const auto& [d, set] : sets)
        if (!set->empty())
            assocUpdateEntities(pairsOf(d), false, *set);
}

void AutomaticVirtualProcess::assocUpdateEntities(const std::vector<std::pair<int, int>>& map, bool oneBased,
                                                  std::vector<std::pair<bool, bool>>& flags)
{
    for (const auto& entry : map) {
        if (oneBased && entry.first == 0)
            continue;
        const auto [in, out] = avpDecoded(entry, oneBased);
        if (in < 0 || out < 0 || static_cast<std::size_t>(std::max(in, out)) >= flags.size())
            throw vnbase::Exception(avpSource, __LINE__, "TOLVEX_assertion_failure");
        flags[static_cast<std::size_t>(out)].second = flags[static_cast<std::size_t>(in)].first;
    }
}

void AutomaticVirtualProcess::assocUpdateEntities(const std::vector<std::pair<int, int>>& map, bool oneBased,
                                                  std::set<int>& ents)
{
    std::set<int> carried;
    for (const auto& entry : map) {
        if (oneBased && entry.first == 0)
            continue;
        const auto [in, out] = avpDecoded(entry, oneBased);
        if (ents.count(in) != 0)
            carried.insert(out);
    }
    ents.swap(carried);
}

std::shared_ptr<std::vector<std::vector<std::string>>> AutomaticVirtualProcess::getRemovedDetailsInfo() const
{
    const std::pair<const char*, int> counters[] = {
        {"Ignored_vertices", nIgnoredVtx},         {"Ignored_edges", nIgnoredEdg},   {"Ignored_faces", nIgnoredFac},
        {"Collapsed_edges", nCollapsedEdg},        {"Collapsed_faces", nCollapsedFac},
        {"Collapsed_face_regions", nCollapsedFacRegions}, {"Collapsed_domains", nCollapsedDom}};
    auto rows = std::make_shared<std::vector<std::vector<std::string>>>();
    for (const auto& [key, count] : counters)
        if (count > 0)
            rows->push_back({key, vnutil::toString(count)});
    return rows;
}

std::shared_ptr<AutomaticVirtualProcess> AutomaticVirtualProcess::getProcess(vnbase::Prop& input)
{
    if (!input.got("virtopprocess"))
        return createProcess();
    auto process = input.get<std::shared_ptr<AutomaticVirtualProcess>>("virtopprocess");
    if (!process)
        throw vnbase::Exception(avpSource, __LINE__, "Internal_error_remove_details");
    return process;
}

void AutomaticVirtualProcess::finishProcessing(std::shared_ptr<AutomaticVirtualProcess>& process,
                                               vnbase::Prop& output)
{
    process->cleanup();
    output.setInt("VirtOpContinue", 0);
}

void AutomaticVirtualProcess::cleanup() {}

void AutomaticVirtualProcess::setOutput(std::shared_ptr<AutomaticVirtualProcess>& process, vnbase::Prop& output,
                                        const std::string& name, const Selections& selections,
                                        const Properties& properties, bool hasError)
{
    output.set("VirtOpProcess", process);
    RemoveDetailsOperation::setOutput(output, name, selections, properties, hasError);
}

void AutomaticVirtualProcess::set(Properties& properties, const char* name, bool value)
{
    properties.emplace_back(name, value ? "on" : "off");
}

void AutomaticVirtualProcess::set(Properties& properties, const char* name, const std::string& value)
{
    properties.emplace_back(name, value);
}

void AutomaticVirtualProcess::set(Properties& properties, const char* name, const double& value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    properties.emplace_back(name, text.str());
}

}  // namespace vngeom
