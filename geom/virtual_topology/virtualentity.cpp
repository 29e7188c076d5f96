/*
 * Holds what virtual entities have in common: reading them from text, default answers and refusals
 * for their operations, and the vertex bookkeeping for cutting a sequence of edges.
 * VirtualEnt::create picks a class by its tag and lets the new object read the rest, with one text
 * position handed along and advanced. The list getters size their output first and leave the
 * filling to the concrete entity. Renumbering helpers look up old indices in a table and throw
 * when an index falls outside it.
 */
#include "tqgeom/virtualentity.h"

#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/stringutil.h"
#include "virtualentitysupport.h"

#include <algorithm>
#include <cstdlib>

namespace vngeom {

namespace virtualentity {

namespace {

constexpr const char* VIRTUALENTITY_SOURCE = "virtualentity";
// Every child takes at least "Real 0 1 " or "Igno - 1 ".
constexpr std::size_t MIN_CHILD_TEXT = 9;
constexpr int MAX_NESTING = 1000;

thread_local int virtualentityNesting = 0;

[[noreturn]] void parseError(int line, const std::string& detail)
{
    throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "Error_parsing_file", detail);
}

// Counts the entities being read on this thread; refuses a text nested too deeply.
class NestingGuard {
public:
    NestingGuard()
    {
        // Tested before the increment because a constructor that throws gets no destructor call,
        // and a count already raised would stay raised on this thread.
        if (virtualentityNesting >= MAX_NESTING)
            parseError(__LINE__, "Virtual entities nested too deeply");
        ++virtualentityNesting;
    }
    ~NestingGuard() { --virtualentityNesting; }
    // A copy would lower the count a second time for a single increment.
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

std::shared_ptr<VirtualEnt> newEntityFor(const std::string& tag)
{
    if (tag == "MerV")
        return std::make_shared<MergedVtx>();
    if (tag == "MerE")
        return std::make_shared<MergedEdg>();
    if (tag == "Coll")
        return std::make_shared<CollapsedEnt>();
    if (tag == "Comp")
        return std::make_shared<CompositeEnt>();
    if (tag == "Real")
        return std::make_shared<RealEnt>();
    if (tag == "Mesh")
        return std::make_shared<MeshKeepEnt>();
    if (tag == "Igno")
        return std::make_shared<IgnoEnt>();
    return nullptr;
}

// Vertices outside the table and those marked -1 stand for themselves. With the table -1, 0 vertex
// 1 becomes 0, while 0 and 5 stay as they are.
int keptVertex(const std::vector<int>& keptVtx, int v)
{
    if (v < 0 || static_cast<std::size_t>(v) >= keptVtx.size() || keptVtx[v] == -1)
        return v;
    return keptVtx[v];
}

// The value -2 marks a slot that no edge has filled yet. The list never shrinks, since the
// neighbouring position may have more entries.
void growWithUnset(std::vector<int>& list, std::size_t n)
{
    if (list.size() < n)
        list.resize(n, -2);
}

}  // namespace

void refuseUnsupported(int line)
{
    throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "Unsupported_operation_on_this_type_of_object");
}

void internalError(int line) { throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "Internal_geometry_error"); }

void internalError(int line, const std::string& detail)
{
    throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "Internal_geometry_error", detail);
}

void refuseOnVirtualGeometry(int line, const std::string& detail)
{
    throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "Unsupported_operation_on_virtual_geometry", detail);
}

void assertionFailure(int line) { throw vnbase::Exception(VIRTUALENTITY_SOURCE, line, "TOLVEX_assertion_failure"); }

// Leaves pos behind the blank, ready for the next item: from "12 Real" it returns 12 and moves pos
// from 0 to 3. A number at the very end of the text without a blank is an error.
int readNumber(const std::string& text, std::size_t& pos)
{
    const std::size_t blank = text.find(' ', pos);
    if (blank == std::string::npos)
        parseError(__LINE__, "Expected a blank after a number");
    const long value = std::strtol(text.c_str() + pos, nullptr, 10);
    pos = blank + 1;
    return static_cast<int>(value);
}

// Limits the count by the text that is left, so a damaged number cannot announce more children
// than could follow. With 27 characters left, at most 3 are accepted.
int readChildCount(const std::string& text, std::size_t& pos)
{
    const int n = readNumber(text, pos);
    if (n < 0 || static_cast<std::size_t>(n) > (text.size() - pos) / MIN_CHILD_TEXT)
        parseError(__LINE__, "Child count out of range: " + vnutil::toString(n));
    return n;
}

Direction readDirection(const std::string& text, std::size_t& pos)
{
    return readNumber(text, pos) == 1 ? DirAlong : DirAgainst;
}

// The trailing blank is required, as readNumber looks for it to find the end of the number.
void appendNumber(std::string& text, int value)
{
    text += vnutil::toString(value);
    text += ' ';
}

int edgeVertex(const Array<int, 2>& edgVtx, int row, int edge)
{
    if (edge < 0 || edgVtx.dim(0) < 2 || static_cast<std::size_t>(edge) >= edgVtx.dim(1))
        assertionFailure(__LINE__);
    return edgVtx(row, edge);
}

int realIndexBeforePass(const VirtualEnt& ent)
{
    if (ent.isVirtual())
        return -1;
    const auto* real = dynamic_cast<const RealEnt*>(&ent);
    return real ? real->indexBeforePass() : ent.getRealIx();
}

const VirtualEnt::RealEntList& renumberingEntry(const std::vector<VirtualEnt::RealEntList>& oldToNew, int r)
{
    if (r < 0 || static_cast<std::size_t>(r) >= oldToNew.size())
        assertionFailure(__LINE__);
    return oldToNew[static_cast<std::size_t>(r)];
}

// Looks up each entry only for the range check and drops the result; virtual children are skipped.
// Run ahead of a renumbering, it throws before anything has been changed.
void checkRenumberingCovers(const VirtualEnt::EntList& children, const std::vector<VirtualEnt::RealEntList>& oldToNew)
{
    for (const auto& child : children)
        if (const int r = realIndexBeforePass(*child); r != -1)
            renumberingEntry(oldToNew, r);
}

// Several successors, or a single reversed one, do not fit into one plain real index, so the
// hidden entity is replaced by a composite. With one successor in the same direction, or none, the
// existing object renumbers itself.
void renumberHiddenReal(std::shared_ptr<VirtualEnt>& hidden, int r,
                        const std::vector<VirtualEnt::RealEntList>& oldToNew)
{
    const VirtualEnt::RealEntList& entry = renumberingEntry(oldToNew, r);
    if (entry.size() > 1 || (entry.size() == 1 && entry[0].second == DirAgainst))
        hidden = std::make_shared<CompositeEnt>(entry);
    else
        hidden->renumberReal(oldToNew);
}

VirtualEnt::EntList cloneAll(const VirtualEnt::EntList& ents)
{
    VirtualEnt::EntList out;
    out.reserve(ents.size());
    for (const auto& e : ents)
        out.push_back(e->clone());
    return out;
}

VirtualEnt::EntList realEntsOf(const std::vector<int>& indices)
{
    VirtualEnt::EntList out;
    out.reserve(indices.size());
    for (int ix : indices)
        out.push_back(std::make_shared<RealEnt>(ix));
    return out;
}

}  // namespace virtualentity

VirtualEnt::~VirtualEnt() = default;

// The count and the fill must agree for the same flag, because out is sized once and then written
// through pos.
void VirtualEnt::getRealEnt(bool withCollapsed, RealEntList& out) const
{
    out.resize(static_cast<std::size_t>(getNumRealEnt(withCollapsed)));
    std::size_t pos = 0;
    fillRealEnt(withCollapsed, out, pos);
}

void VirtualEnt::getKeptRealEnt(bool withCollapsed, RealEntList& out) const
{
    out.resize(static_cast<std::size_t>(getNumKeptRealEnt(withCollapsed)));
    std::size_t pos = 0;
    fillKeptRealEnt(withCollapsed, out, pos);
}

bool VirtualEnt::getKeptRealIx(int, int&) const { return false; }

// An index that is not in the list yields DirAlong, so the result does not tell whether the entity
// contains it. Collapsed entities are searched too.
int VirtualEnt::getRealDirection(int realIx) const
{
    RealEntList list;
    getRealEnt(true, list);
    const auto found = std::find_if(list.begin(), list.end(), [realIx](const auto& p) { return p.first == realIx; });
    return found == list.end() ? DirAlong : found->second;
}

bool VirtualEnt::isVirtual() const { return true; }
bool VirtualEnt::isComposite() const { return false; }
bool VirtualEnt::isCollapsed() const { return false; }
bool VirtualEnt::isMerged() const { return false; }
bool VirtualEnt::isIgnored() const { return false; }
bool VirtualEnt::isMeshKeep() const { return false; }

// The base class refuses this and the following split, collapse, swap and length operations by
// throwing.
void VirtualEnt::partitionEdgeFromParam(const std::vector<double>&, GeomRealCopyWrapper&, const Array<int, 2>&, bool&,
                                        bool&, double, EntList&, EntList&, std::vector<int>&, std::vector<int>&)
{
    virtualentity::refuseUnsupported(__LINE__);
}

void VirtualEnt::partitionVertexEdge(const std::map<int, std::vector<double>>&, int, GeomRealCopyWrapper&, EntList&,
                                     std::shared_ptr<VirtualEnt>&, std::vector<int>&, std::vector<int>&)
{
    virtualentity::refuseUnsupported(__LINE__);
}

void VirtualEnt::splitAtVertices(const std::set<int>&, const Array<int, 2>&, EntList&, std::vector<int>&)
{
    virtualentity::refuseUnsupported(__LINE__);
}

void VirtualEnt::splitConnected(int, const std::set<int>&, const DomAdj&, EntList&)
{
    virtualentity::refuseUnsupported(__LINE__);
}

std::shared_ptr<VirtualEnt> VirtualEnt::collapseRealEnt(const std::set<int>&)
{
    virtualentity::refuseUnsupported(__LINE__);
}

void VirtualEnt::swapEdgOrient(GeomReal&) { virtualentity::refuseUnsupported(__LINE__); }

void VirtualEnt::swapFacOrient(Geom3&) { virtualentity::refuseUnsupported(__LINE__); }

double VirtualEnt::getEdgeLength(const GeomReal&) const { virtualentity::refuseUnsupported(__LINE__); }

// The tag takes four characters and one blank, so for "Real 0 1 " the position moves to 5, where
// the entity's own data starts. The guard lives until the return and thus spans readText and any
// create call nested in it. A tag cut short by the end of the text matches no class and is
// reported as a parse error.
std::shared_ptr<VirtualEnt> VirtualEnt::create(const std::string& text, std::size_t& pos)
{
    const virtualentity::NestingGuard nesting;
    const std::string tag = text.substr(pos, 4);
    pos += 5;
    std::shared_ptr<VirtualEnt> ent = virtualentity::newEntityFor(tag);
    if (!ent)
        virtualentity::parseError(__LINE__, "Expected a virtual entity, found <" + tag + ">");
    ent->readText(text, pos);
    return ent;
}

bool VirtualEnt::containsCollapsed() const
{
    std::set<int> found;
    collectCollapsed(found);
    return !found.empty();
}

bool VirtualEnt::containsMerged() const
{
    std::set<int> found;
    collectMerged(found);
    return !found.empty();
}

// Enlarges the caller's vtx before cutting: where the first entry of a joint is a cut vertex, the
// vertices of the parallel edges at that joint are added, so that all of them are cut at the same
// place.
void VirtualEnt::splitAtMappedVertices(std::set<int>& vtx, const Array<int, 2>& edgVtx,
                                       const std::vector<int>& keptVtx, EntList& out, std::vector<int>& splitVtx)
{
    RealEntSequence seq;
    getRealEntSequence(seq);
    const std::vector<std::vector<int>> joints = getSequenceVertices(seq, edgVtx, keptVtx);
    // The first and last joints are the ends of the sequence and are left out. Three positions
    // give four joints, of which 1 and 2 are examined.
    for (std::size_t k = 1; k + 1 < joints.size(); ++k) {
        if (joints[k].empty() || !vtx.count(joints[k][0]))
            continue;
        for (std::size_t l = 1; l < joints[k].size(); ++l)
            if (joints[k][l] != -1)
                vtx.insert(joints[k][l]);
    }
    splitAtVertices(vtx, edgVtx, out, splitVtx);
}

// Joint i lies before position i and joint i + 1 after it, with one slot for each parallel edge.
// Neighbouring positions write to the same joint, and a later real edge overwrites the vertex left
// by the one before.
std::vector<std::vector<int>> VirtualEnt::getSequenceVertices(const RealEntSequence& seq, const Array<int, 2>& edgVtx,
                                                              const std::vector<int>& keptVtx)
{
    std::vector<std::vector<int>> joints(seq.size() + 1);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const RealEntList& position = seq[i];
        std::vector<int>& before = joints[i];
        std::vector<int>& after = joints[i + 1];
        virtualentity::growWithUnset(before, position.size());
        virtualentity::growWithUnset(after, position.size());
        for (std::size_t l = 0; l < position.size(); ++l) {
            const auto [edge, orientation] = position[l];
            if (edge == -1) {
                // Edge -1 is a gap. It fills only slots that are still unset, so a vertex already
                // written by the previous position survives.
                before[l] = before[l] == -2 ? -1 : before[l];
                after[l] = after[l] == -2 ? -1 : after[l];
                continue;
            }
            const int startRow = orientation == DirAlong ? 0 : 1;
            int s = virtualentity::edgeVertex(edgVtx, startRow, edge);
            int t = virtualentity::edgeVertex(edgVtx, 1 - startRow, edge);
            // Only the first edge of a position is mapped through keptVtx; the others keep their
            // own vertex numbers, which splitAtMappedVertices then collects.
            if (l == 0) {
                s = virtualentity::keptVertex(keptVtx, s);
                t = virtualentity::keptVertex(keptVtx, t);
            }
            before[l] = s;
            after[l] = t;
        }
    }
    return joints;
}

// Both the order and the orientations must turn: 3 along, 8 against becomes 8 along, 3 against.
void VirtualEnt::reverseSequence(RealEntSequence& seq)
{
    for (RealEntList& position : seq)
        for (auto& pair : position)
            pair.second = virtualentity::negated(pair.second);
    std::reverse(seq.begin(), seq.end());
}

}  // namespace vngeom
