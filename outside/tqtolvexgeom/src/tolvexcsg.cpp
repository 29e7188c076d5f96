/*
 * Unites geometry objects into one part and reworks single parts in place. Both csg methods go
 * through unionOf, where an installed script takes precedence; otherwise the parts' tables are
 * placed one after the other, or wires are imprinted into a touching 3D part. selfCsg also tries
 * its script first, then solidifies the part, renumbers it or leaves its tables alone. The
 * built-in unions carry one history map per object, in the order of the objects. Cases that are
 * not handled end in an exception from tolvexcsgRefuse.
 */
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "tableedit.h"
#include "tableimprint.h"
#include "tablesolidify.h"

#include "stubkit/recorder.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/csgopts.h"
#include "tqgeom/csgparam.h"
#include "tqgeom/csgrunner.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

constexpr const char* TOLVEXCSG_SOURCE = "tolvexcsg";

// Being noreturn, it can end a function with a return type on its refusing path, as in unionOf.
[[noreturn]] void tolvexcsgRefuse(int line, const std::string& op, const std::string& why)
{
    throw vnbase::Exception(TOLVEXCSG_SOURCE, line, "Unsupported_operation_on_this_type_of_object", op + ": " + why);
}

// The scripted result, which must carry one parent per object.
std::shared_ptr<Geom> scripted(const CsgScript& script, std::vector<std::shared_ptr<Geom>>& objects, int sdim,
                               bool group, vnbase::Prop& opts, vnbase::Prop& out)
{
    std::shared_ptr<Geom> result = script(objects, sdim, group, opts, out);
    const auto history = result ? result->getAssocHistory() : nullptr;
    // A result without history counts as having no parents, so it passes only for an empty object
    // list. A null result is refused even then.
    const int parents = history ? history->getNParents() : 0;
    if (!result || parents != static_cast<int>(objects.size()))
        throw vnbase::Exception(TOLVEXCSG_SOURCE, __LINE__, "Internal_geometry_error",
                                "scripted csg: " + std::to_string(parents) + " parents for " +
                                    std::to_string(objects.size()) + " objects");
    return result;
}

// The common type of the objects, else -1.
int commonType(const std::vector<std::shared_ptr<Geom>>& objects)
{
    // Compares with the first object: types 2, 2, 1 give -1. For an empty list the loop does not
    // run, and front() is not reached below.
    for (const auto& geom : objects)
        if (geom->getType() != objects.front()->getType())
            return -1;
    return objects.empty() ? -1 : objects.front()->getType();
}

template <class Part>
std::vector<const Part*> standInParts(const std::vector<std::shared_ptr<Geom>>& objects, const std::string& op)
{
    std::vector<const Part*> parts;
    for (const auto& geom : objects) {
        // The cast also yields null for a null object, so that is refused here as well. The
        // pointers collected are borrowed from objects, which must outlive them.
        const auto* part = dynamic_cast<const Part*>(geom.get());
        if (!part)
            tolvexcsgRefuse(__LINE__, op, "not a stand-in part of this dimension");
        parts.push_back(part);
    }
    return parts;
}

// Compares bounding boxes, not the geometry: parts whose boxes meet count as touching even if
// there is a gap between the shapes.
template <class Part>
bool anyTouch(const std::vector<const Part*>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            // Works on a copy, so that extending it leaves the part's own box unchanged.
            // Tolerances 1e-6 and 1e-4 extend it by 1e-4.
            vngeom::Box box = *parts[i]->getCoordBox(GeomMesh::FirstBox);
            box.extend(std::max(parts[i]->getAbsTol(), parts[j]->getAbsTol()));
            if (box.intersects(*parts[j]->getCoordBox(GeomMesh::FirstBox)))
                return true;
        }
    return false;
}

template <class Part>
double largestAbsTol(const std::vector<const Part*>& parts)
{
    double tol = 0;
    for (const Part* part : parts)
        tol = std::max(tol, part->getAbsTol());
    return tol;
}

// 2D stand-in parts, none with a domain.
bool curvePartsOnly(const std::vector<std::shared_ptr<Geom>>& objects)
{
    // A 3D part fails the cast and makes this false. An empty list gives true.
    return std::all_of(objects.begin(), objects.end(), [](const std::shared_ptr<Geom>& geom) {
        const auto* part = dynamic_cast<const Tolvex2Part*>(geom.get());
        return part && part->getTables().numDomains == 0;
    });
}

// The vertices of all parts (numbered one part after the other) that coincide within tol with
// an earlier one take its new index; returns the number of vertices left.
template <class Part>
int mergeCoincidentVertices(const std::vector<const Part*>& parts, std::vector<Renumbering>& places, double tol)
{
    struct Slot {
        vnvec::DVec3 coord;
        std::size_t part, vertex;
    };
    // Slots are numbered in part order, then vertex order, and each remembers its owner so that
    // the new index can be written back to the right place.
    std::vector<Slot> slots;
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (std::size_t v = 0; v < parts[p]->getTables().vertices.size(); ++v)
            slots.push_back({parts[p]->getTables().vertices[v].coord, p, v});
    // Sorting indices by x, and not the slots, keeps the original numbering while letting the
    // backward search stop at the first x gap above tol.
    std::vector<std::size_t> byX(slots.size());
    for (std::size_t i = 0; i < byX.size(); ++i)
        byX[i] = i;
    std::stable_sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return slots[a].coord[0] < slots[b].coord[0]; });
    std::vector<std::size_t> representative(slots.size());
    for (std::size_t k = 0; k < byX.size(); ++k) {
        const std::size_t i = byX[k];
        representative[i] = i;
        for (std::size_t j = k; j-- > 0 && slots[i].coord[0] - slots[byX[j]].coord[0] <= tol;) {
            const std::size_t other = byX[j];
            // Only a vertex that stands for itself can be joined, which prevents chains, and it
            // must have the lower number. That way index[representative[i]] is already set when
            // the numbering loop below reaches i.
            if (representative[other] == other && std::abs(slots[i].coord[1] - slots[other].coord[1]) <= tol &&
                other < representative[i])
                representative[i] = other;
        }
    }
    std::vector<int> index(slots.size(), -1);
    int n = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Two segments with ends (0, 0), (1, 0) and (1, 0), (2, 0) get the indices 0, 1, 1, 2, and
        // 3 is returned.
        index[i] = representative[i] == i ? n++ : index[representative[i]];
        places[slots[i].part].entities[0][slots[i].vertex] = index[i];
    }
    return n;
}

// The union's part on the tables with one map per object as its history.
template <class Part>
std::shared_ptr<Geom> unionResult(PartTables tables, const std::vector<std::shared_ptr<vngeom::GeomAssoc>>& maps,
                                  const std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                  vnbase::Prop& out)
{
    std::shared_ptr<Part> result = Part::fromTables(std::move(tables));
    result->setAssocHistory(std::make_shared<AssocHistory>(maps));
    // Tolerances in opts override the defaults of CsgParam.
    const double gtol = opts.got("gtol") ? opts.getDouble("gtol") : vngeom::CsgParam::defaultGTol;
    result->init(-1, gtol, result->getResTol());
    // Objects of mixed type give the result type -1.
    result->setType(commonType(objects));
    const double repairTol = opts.got("repairtol") ? opts.getDouble("repairtol") : vngeom::CsgParam::defaultRepairTol;
    // Reports the tolerance both relative and scaled: 1e-6 on a part of scale 10 is 1e-5 absolute.
    out.setDouble("usedrepairtol", repairTol);
    out.setDouble("usedabsrepairtol", repairTol * result->getGScale(GeomMesh::FirstBox));
    return result;
}

// Touching 3D parts: one part with faces or regions and straight wires cut into its faces.
std::shared_ptr<Geom> imprintedUnion(const std::vector<const Tolvex3Part*>& parts,
                                     const std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                     vnbase::Prop& out, const std::string& op)
{
    // The value parts.size() means that no host has been found yet. Exactly one part may be
    // something other than wires; a second one, or wires alone, is refused.
    std::size_t host = parts.size();
    std::vector<const PartTables*> wires;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (isWireTables(parts[i]->getTables())) {
            wires.push_back(&parts[i]->getTables());
            continue;
        }
        if (host != parts.size())
            tolvexcsgRefuse(__LINE__, op, "objects touch or overlap");
        host = i;
    }
    if (host == parts.size())
        tolvexcsgRefuse(__LINE__, op, "objects touch or overlap");
    // For objects wire, host, wire the maps arrive as host, first wire, second wire. Rotating the
    // first host + 1 = 2 of them restores the order; with the host in front nothing moves.
    Imprint imprint = imprintWires(parts[host]->getTables(), wires, largestAbsTol(parts));
    // The wires' maps follow the host's: back into the order of the objects.
    std::rotate(imprint.maps.begin(), imprint.maps.begin() + 1,
                imprint.maps.begin() + static_cast<std::ptrdiff_t>(host) + 1);
    return unionResult<Tolvex3Part>(std::move(imprint.tables), imprint.maps, objects, opts, out);
}

// The disjoint union: the parts' tables one after the other; curve parts merged at their
// coincident vertices.
template <class Part>
std::shared_ptr<Geom> disjointUnion(const std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                    vnbase::Prop& out, const std::string& op)
{
    const bool curves = curvePartsOnly(objects);
    const std::vector<const Part*> parts = standInParts<Part>(objects, op);
    // Curve parts skip the touch test because they may meet at vertices, which are merged below.
    // The branch on SDIM must be constexpr, as imprintedUnion accepts only 3D parts and would not
    // compile for 2D ones.
    if (!curves && anyTouch(parts)) {
        if constexpr (Part::SDIM == 3)
            return imprintedUnion(parts, objects, opts, out, op);
        tolvexcsgRefuse(__LINE__, op, "objects touch or overlap");
    }
    PartTables all;
    all.sdim = Part::SDIM;
    // One running total per entity dimension: vertices, edges and, in 3D, faces.
    std::vector<int> offsets(Part::SDIM, 0);
    std::vector<Renumbering> places;
    for (const Part* part : parts) {
        const PartTables& t = part->getTables();
        // The places must be taken before this part's counts are added. Parts with 4 and 3
        // vertices start at 0 and 4, and the total becomes 7.
        places.push_back(shifted(t, offsets, all.numDomains, all.numVoids));
        const std::vector<int> counts = entityCounts(t);
        for (int d = 0; d < Part::SDIM; ++d)
            offsets[d] += counts[d];
        all.numDomains += t.numDomains;
        all.numVoids += t.numVoids;
    }
    // Rewrites the vertex places and lowers the vertex count, so it has to come before the tables
    // are sized and filled and the maps are made. Edges keep their places.
    if (curves)
        offsets[0] = mergeCoincidentVertices(parts, places, largestAbsTol(parts));
    // The tables get their final size first, then place enters each part at its positions.
    all.vertices.resize(offsets[0]);
    all.edges.resize(offsets[1]);
    if (Part::SDIM == 3)
        all.faces.resize(offsets[2]);
    for (std::size_t i = 0; i < parts.size(); ++i)
        place(parts[i]->getTables(), places[i], all);
    // The maps need the filled tables, so they are made before unionResult takes the tables by
    // move.
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
    for (std::size_t i = 0; i < parts.size(); ++i)
        maps.push_back(renumberingMap(parts[i]->getTables(), places[i], all));
    return unionResult<Part>(std::move(all), maps, objects, opts, out);
}

// The script's result (given scriptSdim), else the disjoint union of space dimension sdim.
std::shared_ptr<Geom> unionOf(std::vector<std::shared_ptr<Geom>>& objects, int sdim, int scriptSdim, bool group,
                              vnbase::Prop& opts, vnbase::Prop& out, const std::string& op)
{
    // A script is asked before the checks on grouping and dimension, so it can handle cases that
    // are refused below. It receives scriptSdim, which differs from sdim when the call comes from
    // CadGeomUtil.
    if (const CsgScript script = csgScript())
        return scripted(script, objects, scriptSdim, group, opts, out);
    if (group)
        tolvexcsgRefuse(__LINE__, op, "grouping needs assemblies");
    if (sdim == 2)
        return disjointUnion<Tolvex2Part>(objects, opts, out, op);
    if (sdim == 3)
        return disjointUnion<Tolvex3Part>(objects, opts, out, op);
    tolvexcsgRefuse(__LINE__, op, "no stand-in parts of space dimension " + std::to_string(sdim));
}

bool solidifyAsked(const vnbase::Prop& opts)
{
    if (!opts.got("solidify"))
        return false;
    // Only the integer 1 or the string "on" asks for it; 2 or "yes" does not.
    if (opts.isInt("solidify"))
        return opts.getInt("solidify") == 1;
    return opts.isString("solidify") && opts.getString("solidify") == "on";
}

// 3D parts: closed free shells become domains, the history the identity on what was there.
template <class Part>
void solidifyPart(Part& part, const std::string& op)
{
    if constexpr (Part::SDIM != 3) {
        tolvexcsgRefuse(__LINE__, op, "solidification");
    } else {
        // This refers to the part's own tables, so the map from old to new must be built before
        // replaceTables runs.
        const PartTables& before = part.getTables();
        PartTables after = solidified(before, part.getAbsTol());
        // Shifting by zero gives every entity its old number, which makes the identity places for
        // the map.
        const auto map = renumberingMap(before, shifted(before, std::vector<int>(3, 0), 0, 0), after);
        part.replaceTables(std::move(after), map);
    }
}

template <class Part>
void selfCsgOf(Part& part, const vnbase::Prop& opts)
{
    const std::string op = "ITolvexGeomUtil::selfCsg";
    // The csgopts record is required even when only solidification is asked for.
    if (!opts.got("csgopts"))
        tolvexcsgRefuse(__LINE__, op, "no csgopts");
    const auto record = opts.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts");
    if (!record)
        tolvexcsgRefuse(__LINE__, op, "no csgopts");
    // Solidification takes precedence: when asked for, neither the bounding box setting nor the
    // renumbering below is considered.
    if (solidifyAsked(opts))
        return solidifyPart(part, op);
    // With a bounding box requested only the history is set, to the identity; otherwise the
    // entities are brought into canonical order.
    if (record->createBoundingBox())
        part.setIdentityAssocHistory(false);
    else
        renumberPart(part, canonicalOrder(part.getTables(), part.getAbsTol()));
}

}  // namespace

std::shared_ptr<Geom> TolvexGeomUtil::csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group,
                                          vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run) const
{
    // Recorded first, so calls that are then cancelled or refused show up too.
    tqstub::record("ITolvexGeomUtil::csg", objects, sdim, group);
    // A cancel requested through an active run stops the union before it starts.
    CsgRunner(run, "ITolvexGeomUtil::csg", false).checkCancel();
    return unionOf(objects, sdim, sdim, group, opts, out, "ITolvexGeomUtil::csg");
}

void TolvexGeomUtil::selfCsg(Geom& geom, std::vector<std::shared_ptr<Geom>>&, vnbase::Prop& opts, vnbase::Prop&,
                             vnutil::RunInfo&) const
{
    tqstub::record("ITolvexGeomUtil::selfCsg", &geom);
    // The script gets the geometry before its type is examined, so it can also take objects that
    // are neither 2D nor 3D parts of this kind.
    if (const SelfCsgScript script = selfCsgScript())
        return script(geom, opts);
    if (auto* part = dynamic_cast<Tolvex2Part*>(&geom))
        return selfCsgOf(*part, opts);
    if (auto* part = dynamic_cast<Tolvex3Part*>(&geom))
        return selfCsgOf(*part, opts);
    tolvexcsgRefuse(__LINE__, "ITolvexGeomUtil::selfCsg", "not a stand-in part");
}

std::shared_ptr<GeomPart> TolvexGeomUtil::createEmptyPart(int sdim) const
{
    tqstub::record("ITolvexGeomUtil::createEmptyPart", sdim);
    // The tables hold nothing but the dimension. Values other than 2 and 3 are refused after the
    // call has been recorded.
    PartTables empty;
    empty.sdim = sdim;
    if (sdim == 2)
        return Tolvex2Part::fromTables(empty);
    if (sdim == 3)
        return Tolvex3Part::fromTables(empty);
    tolvexcsgRefuse(__LINE__, "ITolvexGeomUtil::createEmptyPart",
           "no stand-in parts of space dimension " + std::to_string(sdim));
}

std::shared_ptr<Geom> TolvexGeomUtil::createGeom2Part() const
{
    tqstub::record("ITolvexGeomUtil::createGeom2Part");
    return std::make_shared<Tolvex2Part>();
}

std::shared_ptr<Geom> CadGeomUtil::csg(std::vector<std::shared_ptr<Geom>>& objects, bool group, vnbase::Prop& opts,
                                       vnbase::Prop& out, vnutil::RunInfo&) const
{
    tqstub::record("ICadGeomUtil::csg", objects, group);
    // The first object decides the dimension. An empty list or a null first object gives -1, which
    // unionOf refuses unless a script is installed. The script itself is given -1 in every case.
    const int sdim = objects.empty() || !objects.front() ? -1 : objects.front()->getSDim();
    return unionOf(objects, sdim, -1, group, opts, out, "ICadGeomUtil::csg");
}

}  // namespace tqtolvexgeom
