/*
 * Groups paired real entities into classes and gives class members without a virtual entity one
 * modelled on a member that has it. The pairs are first reduced to connected classes; the imprint
 * then takes class by class, picks a held member as pattern, translates its real entities to the
 * part of each missing member and inserts the result into the full lists. Since members are found
 * through the real-to-virtual lookup, it is rebuilt before the first class and after each class
 * that inserts something. Promotion to physics works on the same lists, one entry at a time.
 */
#include "tqgeom/virtualtopo.h"

#include "virtualtopocsgsupport.h"

#include "tqarray/array.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassembly.h"
#include "tqutil/concomp.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

[[noreturn]] void pairClassError(int line, const char* detail)
{
    throw vnbase::Exception("virtualtopo_csg", line, "Internal_geometry_error", detail);
}

// The links of the pairs value: per pair its range of positions in the entity rows 1 and 3.
std::vector<std::pair<int, int>> pairLinks(const std::vector<std::vector<int>>& value, int n)
{
    std::vector<std::pair<int, int>> links;
    // Fewer than two offsets delimit no range, which counts as having no pairs and not as
    // malformed input.
    if (value.empty() || value[0].size() < 2)
        return links;
    if (value.size() < 4)
        pairClassError(__LINE__, "Invalid pair information.");
    const std::vector<int>& offsets = value[0];
    const std::size_t positions = std::min(value[1].size(), value[3].size());
    // Pair p owns positions offsets[p] up to, but not including, offsets[p + 1]. Offsets {0, 2, 3}
    // with rows {4, 5, 6} and {8, 9, 7} give two ranges and the links (4, 8), (5, 9) and (6, 7).
    for (std::size_t p = 0; p + 1 < offsets.size(); ++p) {
        const int from = offsets[p], to = offsets[p + 1];
        if (from < 0 || to < from || static_cast<std::size_t>(to) > positions)
            pairClassError(__LINE__, "Invalid pair information.");
        for (int k = from; k < to; ++k) {
            const int a = value[1][static_cast<std::size_t>(k)], b = value[3][static_cast<std::size_t>(k)];
            if (a < 0 || a >= n || b < 0 || b >= n)
                pairClassError(__LINE__, "Invalid pair information.");
            links.emplace_back(a, b);
        }
    }
    return links;
}

// Per edge of every class its direction relative to the class's first member: against when it
// joins the first member's end class to its start class.
std::map<int, Direction> pairDirections(const std::vector<std::vector<int>>& classes, const std::vector<int>& vertexClass,
                                        const Array<int, 2>& edgVtx)
{
    const auto end = [&](int e, int row) {
        if (e < 0 || static_cast<std::size_t>(e) >= edgVtx.dim(1))
            virtualtopocsg::assertionFailure(__LINE__);
        return virtualtopocsg::at(vertexClass, edgVtx(static_cast<std::size_t>(row), static_cast<std::size_t>(e)));
    };
    std::map<int, Direction> out;
    for (const std::vector<int>& members : classes) {
        if (members.empty())
            continue;
        const int f = members.front();
        out[f] = DirAlong;
        for (std::size_t i = 1; i < members.size(); ++i) {
            const int m = members[i];
            // Ends are compared by vertex class because paired edges need not share vertices. If f
            // runs from class 2 to class 5, a member from 5 to 2 is reversed.
            const bool reversed = end(m, 0) == end(f, 1) && end(m, 1) == end(f, 0);
            out[m] = reversed ? DirAgainst : DirAlong;
        }
    }
    return out;
}

Direction pairDirectionOf(const std::map<int, Direction>& directions, int e)
{
    const auto found = directions.find(e);
    if (found == directions.end())
        virtualtopocsg::assertionFailure(__LINE__);
    return found->second;
}

}  // namespace

int VirtualTopo::readPairClasses(int d, int n, const vnbase::Prop& options, std::vector<int>& classOf,
                                 std::vector<std::vector<int>>& classes)
{
    if (n < 0)
        virtualtopocsg::assertionFailure(__LINE__);
    classOf.resize(static_cast<std::size_t>(n), 0);
    const char* key = d == 0 ? "pairs0" : d == 1 ? "pairs1" : "pairs2";
    std::vector<std::pair<int, int>> links = pairLinks(options.getVector2Int(key), n);
    const int count = conComp(classOf, n, links, true);
    classes.assign(static_cast<std::size_t>(count), {});
    // Each entity lands in exactly one class, an unpaired one in a class of its own, and the
    // members of a class are in ascending order.
    for (int e = 0; e < n; ++e)
        classes[static_cast<std::size_t>(classOf[static_cast<std::size_t>(e)])].push_back(e);
    return count;
}

void VirtualTopo::imprintPairClasses(int d, GeomRealCopyWrapper& geometry, const std::vector<std::vector<int>>& classOf,
                                     const std::vector<std::vector<int>>& classes)
{
    modified = true;
    const Geom& real = geometry.get().geomReal();
    const std::vector<std::pair<int, int>>& partOf =
        geomassembly_cast(real).getAss2PartIxRef().at(static_cast<std::size_t>(d));
    Array<int, 2> edgVtx;
    real.getEdgVtx(edgVtx);
    // The first true makes the lookup cover the full lists: imprintPairClass uses its results as
    // indices into fullEnts.
    rebuildRealToVirt(d, true, false);
    // Only edges need directions. They are derived from vertex classes, so classOf[0] must be
    // filled before dimension 1 is imprinted.
    const std::map<int, Direction> directions =
        d == 1 ? pairDirections(classes, classOf.at(0), edgVtx) : std::map<int, Direction>{};
    ImprintContext context{d, partOf, classOf.at(static_cast<std::size_t>(d)), classes, directions};
    for (const std::vector<int>& members : classes)
        imprintPairClass(context, members);
}

void VirtualTopo::imprintPairClass(const ImprintContext& context, const std::vector<int>& members)
{
    const int d = context.d;
    const int physics = numPhysics.at(static_cast<std::size_t>(d));
    const int meshEnd = getNumMeshEnt(d);
    int representative = -1, physicsMembers = 0, meshMembers = 0, held = 0;
    std::vector<int> missing;
    for (int m : members) {
        // A collapsed edge has no virtual entity on purpose, so it must not count as missing.
        if (d == 1 && collapsed.at(0).count(m))
            continue;
        const int v = getVirtualEntIx(d, m);
        if (v < 0) {
            missing.push_back(m);
            continue;
        }
        ++held;
        // The pattern is the last physics member, failing that the last mesh control one, failing
        // that the last ignored one. With 8 physics entities, members at 12, 3 and 5 choose 5.
        if (v < physics) {
            ++physicsMembers;
            representative = v;
        } else if (v < meshEnd) {
            ++meshMembers;
            representative = physicsMembers == 0 ? v : representative;
        } else if (physicsMembers == 0 && meshMembers == 0) {
            representative = v;
        }
    }
    // A class without gaps needs no work. Vertices may also be absent as a whole class, whereas
    // edges and faces in that state go on to the error below.
    if (missing.empty() || (d == 0 && held == 0))
        return;
    // Tested after the return above, so mesh control entities are refused only in a class that
    // really needs an imprint.
    if (meshMembers > 0)
        virtualtopocsg::refuse(__LINE__, "Imprint with mesh control entity.");
    if (representative < 0)
        pairClassError(__LINE__, "No pair information for real imprinted entity.");
    const VirtualEnt& entry = *virtualtopocsg::at(fullEnts[static_cast<std::size_t>(d)], representative);
    if (entry.containsCollapsed() || entry.containsMerged())
        virtualtopocsg::refuse(__LINE__, "Imprint with entity containing collapsed or merged entities.");
    // Copied before the insertions, which may shift positions in the full list and so make
    // representative stale.
    RealEntList reals;
    entry.getKeptRealEnt(true, reals);
    // New entities are physics entities as soon as one member of the class is, and ignored ones
    // otherwise.
    const EntityType zone = physicsMembers > 0 ? EntityType::Physics : EntityType::Ignored;
    for (int x : missing)
        for (const auto& ent : imprintedEntities(context, x, reals))
            insertEntity(d, ent, zone);
    // The next class finds its members through this lookup, which the insertions have outdated.
    rebuildRealToVirt(d, true, false);
}

// Builds what the missing entity x needs on its own part. A pattern of one real entity gives one
// entity for x; a longer one is translated member by member and may split into several.
VirtualEnt::EntList VirtualTopo::imprintedEntities(const ImprintContext& context, int x, const RealEntList& reals)
{
    const int part = virtualtopocsg::at(context.partOf, x).first;
    const auto counterpart = [&](int r) {
        // The first class member on the part of x is taken; -1 says that the class has none there.
        for (int m : virtualtopocsg::at(context.classes, virtualtopocsg::at(context.classOf, r)))
            if (virtualtopocsg::at(context.partOf, m).first == part)
                return m;
        return -1;
    };
    EntList out;
    if (reals.size() == 1) {
        // RealEnt is built from an index alone, so an edge running opposite to the pattern's edge
        // becomes a composite of one member to carry DirAgainst.
        const bool turned = context.d == 1 && pairDirectionOf(context.directions, x) !=
                                                  pairDirectionOf(context.directions, reals[0].first);
        if (turned)
            out.push_back(std::make_shared<CompositeEnt>(RealEntList{{x, DirAgainst}}));
        else
            out.push_back(std::make_shared<RealEnt>(x));
        return out;
    }
    RealEntList run;
    const auto endRun = [&out, &run] {
        if (run.size() == 1 && run[0].second == DirAlong)
            out.push_back(std::make_shared<RealEnt>(run[0].first));
        else if (!run.empty())
            out.push_back(std::make_shared<CompositeEnt>(run));
        run.clear();
    };
    // A member without a counterpart ends the run, because a composite must not bridge the gap. If
    // 4, 6, 9 translate to 14, 16 and nothing, the result is one composite of 14 and 16; if only 6
    // lacks a counterpart, 14 and 19 become two entities.
    for (const auto& [r, direction] : reals) {
        const int y = r < 0 ? -1 : counterpart(r);
        if (y < 0) {
            endRun();
            continue;
        }
        Direction dir = direction;
        // Both directions are relative to the first member of the shared class, so they differ
        // just when r and y run opposite ways, and the direction taken from the pattern is
        // flipped.
        if (context.d == 1 && pairDirectionOf(context.directions, r) != pairDirectionOf(context.directions, y))
            dir = dir == DirAlong ? DirAgainst : DirAlong;
        run.emplace_back(y, dir);
    }
    // The last run has no gap behind it to close it.
    endRun();
    return out;
}

void VirtualTopo::promoteToPhysics(int d, int index)
{
    EntList& list = fullEnts.at(static_cast<std::size_t>(d));
    // Entries already in the physics or mesh control range stay where they are.
    if (index < getNumMeshEnt(d))
        return;
    if (static_cast<std::size_t>(index) >= list.size())
        virtualtopocsg::assertionFailure(__LINE__);
    int& physics = numPhysics.at(static_cast<std::size_t>(d));
    const auto at = list.begin() + index;
    // The entry moves to the end of the physics range and those it passes shift back by one, in
    // unchanged order: with 3 physics entities, index 5 of A B C D E F gives A B C F D E. Indices
    // from the old physics count up to index are stale afterwards.
    std::rotate(list.begin() + physics, at, at + 1);
    // An ignored entry comes back as the entity it hides: it is a physics entity now.
    std::shared_ptr<VirtualEnt>& moved = list[static_cast<std::size_t>(physics)];
    if (const auto* ignored = dynamic_cast<const IgnoEnt*>(moved.get()); ignored && ignored->hidden)
        moved = ignored->hidden;
    // Raised last, because until here physics is the slot of the moved entry.
    ++physics;
    modified = true;
}

}  // namespace vngeom
