#pragma once

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geommesh.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The failures and option readings that the 2D and 3D mesh-copy entries share, all under the
// source name "geommesh".
namespace geommesh_copy_detail {

inline constexpr const char* SOURCE = "geommesh";

[[noreturn]] inline void fail(int line, const char* key, const char* detail)
{
    throw vnbase::Exception(SOURCE, line, key, std::string(detail));
}

// "Failed_to_copy_mesh" with the detail unless every entity lies below count.
inline void requireRange(const std::vector<int>& ents, int count, int line, const char* detail)
{
    if (std::any_of(ents.begin(), ents.end(), [count](int e) { return e < 0 || e >= count; }))
        fail(line, "Failed_to_copy_mesh", detail);
}

inline std::vector<int> intsOrEmpty(const vnbase::Prop& in, const std::string& key)
{
    return in.got(key) ? in.getVectorInt(key) : std::vector<int>{};
}

// The list of the key, "Property_not_given" naming it when absent.
inline std::vector<int> requiredInts(const vnbase::Prop& in, const std::string& key, int line)
{
    if (!in.got(key))
        throw vnbase::Exception(SOURCE, line, "Property_not_given", "Property", key);
    return in.getVectorInt(key);
}

inline const vngeom::DomAdj::AdjList& listAt(const vngeom::DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        fail(__LINE__, "Internal_error_accessing_mesh_fields", "Entity outside the adjacency");
    return lists[static_cast<std::size_t>(i)];
}

// The n by n homogeneous matrix of a given transformation; "Invalid_property_value" with the
// valid value named for any other shape.
inline std::shared_ptr<Array<double, 2>> homogeneousMatrix(const vnbase::Prop& in, std::size_t n,
                                                           const char* validValue)
{
    std::shared_ptr<Array<double, 2>> m = in.getArray2DDouble("matrixhom");
    if (!m || m->dim(0) != n || m->dim(1) != n)
        throw vnbase::Exception(SOURCE, __LINE__, "Invalid_property_value",
                                vnbase::Exception::Params{{"Property_name", "matrixhom"}, {"Valid_value", validValue}});
    return m;
}

// A[0][0] of a result, NaN when there is none.
inline double leadingEntry(const std::vector<std::vector<double>>& A)
{
    return A.empty() || A[0].empty() ? std::numeric_limits<double>::quiet_NaN() : A[0][0];
}

// The options every copy path reads.
struct Request {
    int dim;
    bool hint;
    bool sameObject;
    std::vector<int> src;
    std::vector<int> dst;
};

// hint, sameObject and the entity lists of a copy of dimension dim from src onto dst: "source"
// then "target" present and in range ("You_must_specify_the_source", "Invalid source entity.",
// "You_must_specify_the_destination", "Invalid target entity.").
inline Request readRequest(const vnbase::Prop& in, int dim, const GeomMesh& src, const GeomMesh& dst)
{
    Request r;
    r.dim = dim;
    r.hint = in.getInt("showmappinghint") >= 1;
    const bool separate = in.got("isSeparateSrcTgtMesh") && in.getInt("isSeparateSrcTgtMesh") != 0;
    r.sameObject = &src == &dst && !separate;
    r.src = in.getVectorInt("source");
    if (r.src.empty())
        throw vnbase::Exception(SOURCE, __LINE__, "You_must_specify_the_source");
    requireRange(r.src, src.getNumEnt(dim), __LINE__, "Invalid source entity.");
    r.dst = in.getVectorInt("target");
    if (r.dst.empty())
        throw vnbase::Exception(SOURCE, __LINE__, "You_must_specify_the_destination");
    requireRange(r.dst, dst.getNumEnt(dim), __LINE__, "Invalid target entity.");
    return r;
}

// The ascending union of the (dim, 0) lists of the entities at e + shift.
inline std::vector<int> entityVertices(const vngeom::DomAdj& adj, int dim, const std::vector<int>& ents, int shift)
{
    std::set<int> vertices;
    const vngeom::DomAdj::AdjLists& lists = adj.getAdjForDimPair(dim, 0, vngeom::MergeVoidRegions);
    for (int e : ents)
        for (const auto& [v, value] : listAt(lists, e + shift))
            vertices.insert(v);
    return {vertices.begin(), vertices.end()};
}

// The edges of the (dim, 1) lists of the entities at e + shift: every one into all, those met
// twice or from both sides (value 2) also into interior.
inline void entityEdges(const vngeom::DomAdj& adj, int dim, const std::vector<int>& ents, int shift,
                        std::set<int>& all, std::set<int>& interior)
{
    const vngeom::DomAdj::AdjLists& lists = adj.getAdjForDimPair(dim, 1, vngeom::MergeVoidRegions);
    for (int s : ents)
        for (const auto& [e, value] : listAt(lists, s + shift))
            if (!all.insert(e).second || value == 2)
                interior.insert(e);
}

}  // namespace geommesh_copy_detail
