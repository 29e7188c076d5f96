#include "tqgeom/geom1part.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/domainmapping.h"
#include "tqgeom/geom1vtx.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace {

constexpr const char* geom1parteditSource = "geom1part";

bool geom1parteditIsolated(const Geom1Vtx& v) { return v.up < 1 && v.down < 1; }

using Vertices = std::vector<std::shared_ptr<Geom1Vtx>>;

// Whether the option is the string "all" (else an int list or a string that selects nothing).
bool selectsAll(const vnbase::Prop& in, const char* key) { return in.isString(key) && in.getString(key) == "all"; }

void labelByIndex(Vertices& vertices)
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i]->label = static_cast<int>(i);
}

// Removes the vertices for which removed holds, the others keeping their order; the (up, down)
// pair of each removed vertex.
template <typename Removed>
std::vector<std::pair<int, int>> removeVertices(Vertices& vertices, Removed removed)
{
    std::vector<std::pair<int, int>> sides;
    std::erase_if(vertices, [&](const auto& v) {
        if (!removed(*v))
            return false;
        sides.emplace_back(v->up, v->down);
        return true;
    });
    return sides;
}

}  // namespace

std::shared_ptr<AssocHistory> Geom1Part::historyFromLabels(const std::vector<int>& nEntBefore,
                                                           const std::vector<int>& domMap, int offset) const
{
    if (nEntBefore.empty())
        throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_geometry_error");
    auto map = std::make_shared<vngeom::GeomAssoc>(1);
    std::vector<int> labels;
    labels.reserve(vertices_.size());
    for (const auto& v : vertices_)
        labels.push_back(v->label);
    map->setAssocMapFromLabels(0, labels, nEntBefore[0]);
    map->setDomainAssocMap(domMap, getNumDom() + 1, offset);
    return std::make_shared<AssocHistory>(map);
}

void Geom1Part::setAssocHistoryFromLabels(const std::vector<int>& nEntBefore, const std::vector<int>& domMap,
                                          int offset)
{
    setAssocHistory(historyFromLabels(nEntBefore, domMap, offset));
}

void Geom1Part::coerce(int to, vnbase::Prop& in, vnbase::Prop&)
{
    in.check("repairtol", false);
    in.assertChecked();
    if (to < -1 || to > 1)
        throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_error_geometry_decomposition",
                                "Invalid from/to range in coercion");
    std::shared_ptr<AssocHistory> solidifying;
    if (type == 0 && to == 1) {
        solidify();
        solidifying = getAssocHistory();
    }

    labelByIndex(vertices_);
    std::vector<int> nEntBefore;
    getNEnt(nEntBefore);
    std::vector<int> map(static_cast<std::size_t>(getNumDom()) + 1, 0);
    if (to != 0)
        std::iota(map.begin(), map.end(), 0);
    if (to == 0) {
        for (const auto& v : vertices_)
            v->up = v->down = 0;
        voidsLabeled = false;
    } else if (to == 1) {
        removeVertices(vertices_, [](const Geom1Vtx& v) { return geom1parteditIsolated(v); });
        for (const auto& v : vertices_) {
            v->up = std::max(v->up, 0);
            v->down = std::max(v->down, 0);
        }
        voidsLabeled = false;
    }
    type = to;
    resetBoxes();
    const std::shared_ptr<AssocHistory> history = historyFromLabels(nEntBefore, map, 0);
    if (solidifying)
        history->preCompose(*solidifying);
    setAssocHistory(history);
}

void Geom1Part::del(vnbase::Prop& in, vnbase::Prop&)
{
    for (const char* key : {"point", "subdomain"}) {
        in.check(key, true);
        if (!in.got(key))
            in.setString(key, "none");
    }
    in.check("compat", false);
    in.assertChecked();

    std::vector<int> nEntBefore;
    getNEnt(nEntBefore);
    const int domains = getNumDom();
    const int voids = getNumFiniteVoids();
    const bool compat42a = in.got("compat") && in.isString("compat") && in.getString("compat") == "4.2a";
    const bool removeBounding = !compat42a || type == 1;

    std::vector<bool> deleted(static_cast<std::size_t>(domains) + 1, false);
    if (in.isVectorInt("subdomain")) {
        for (const int d : in.getVectorInt("subdomain")) {
            if (d < 1 || d > domains)
                throw vnbase::Exception(geom1parteditSource, __LINE__, "Domain_index_out_of_range");
            deleted[d] = true;
        }
    } else if (selectsAll(in, "subdomain")) {
        std::fill(deleted.begin() + 1, deleted.end(), true);
    }

    labelByIndex(vertices_);
    constexpr int removed = -1;
    if (in.isVectorInt("point")) {
        for (const int i : in.getVectorInt("point")) {
            if (i < 0 || i >= getNumVtx())
                throw vnbase::Exception(geom1parteditSource, __LINE__, "Vertex_index_out_of_range");
            vertices_[i]->label = removed;
        }
    } else if (selectsAll(in, "point")) {
        for (const auto& v : vertices_)
            if (v->up >= 1 && v->down >= 1)
                v->label = removed;
    }
    if (removeBounding) {
        const auto gone = [&deleted](int side) { return side < 1 || deleted[side]; };
        for (const auto& v : vertices_)
            if ((v->up >= 1 || v->down >= 1) && gone(v->up) && gone(v->down))
                v->label = removed;
    }

    // Across every removed vertex its two intervals merge.
    std::vector<std::pair<int, int>> merged =
        removeVertices(vertices_, [](const Geom1Vtx& v) { return v.label == removed; });
    std::vector<int> map;
    vngeom::findDomainMapping(merged, deleted, voids, domains, map);
    renumberDom(map, voids);

    if (compat42a && type == 1) {
        std::vector<std::pair<int, int>> freed =
            removeVertices(vertices_, [](const Geom1Vtx& v) { return geom1parteditIsolated(v); });
        const int voidsNow = std::max(0, -*std::min_element(map.begin(), map.end()));
        const int domainsNow = std::max(0, *std::max_element(map.begin(), map.end()));
        std::vector<int> second;
        vngeom::findDomainMapping(freed, std::vector<bool>(static_cast<std::size_t>(domainsNow) + 1, false), voidsNow,
                                  domainsNow, second);
        renumberDom(second, voidsNow);
        for (int& e : map)
            e = second[voidsNow + e];
    }

    resetBoxes();
    if (!compat42a) {
        type = -1;
        updateType();
    }
    setAssocHistoryFromLabels(nEntBefore, map, voids);
}

std::shared_ptr<Geom> Geom1Part::extractEntity(int dim, int index) const
{
    auto part = std::make_shared<Geom1Part>();
    part->type = type;
    if (dim == 1) {
        if (index < 1 || index > getNumDom())
            throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_geometry_error", "Invalid domain number.");
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            const Geom1Vtx& v = *vertices_[i];
            if (v.up != index && v.down != index)
                continue;
            auto copy = v.duplicate();
            copy->label = static_cast<int>(i);
            copy->up = v.up == index ? 1 : 0;
            copy->down = v.down == index ? 1 : 0;
            part->vertices_.push_back(std::move(copy));
        }
    } else if (dim == 0) {
        if (index < 0 || index >= getNumVtx())
            throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_geometry_error", "Invalid vertex index.");
        auto copy = vertices_[index]->duplicate();
        copy->label = index;
        copy->up = copy->down = 0;
        part->vertices_.push_back(std::move(copy));
    } else {
        throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_geometry_error", "Invalid dimension of entity to extract.");
    }
    part->resTol = resTol;
    part->gtol = gtol;
    part->resetBoxes();
    part->setType(dim);
    part->voidsLabeled = true;
    return part;
}

std::shared_ptr<Geom> Geom1Part::extractEntities(int dim, const std::vector<int>& ents,
                                                 std::vector<std::vector<int>>& maps) const
{
    if (ents.size() != 1)
        throw vnbase::Exception(geom1parteditSource, __LINE__, "Unsupported_operation_on_this_type_of_object");
    const int e = ents[0];
    std::shared_ptr<Geom> extracted = extractEntity(dim, e);
    const auto& part = static_cast<const Geom1Part&>(*extracted);
    if (dim == 0) {
        maps = {{e}, {0}};
        return extracted;
    }
    if (part.vertices_.size() != 2)
        throw vnbase::Exception(geom1parteditSource, __LINE__, "TOLVEX_assertion_failure");
    maps = {{part.vertices_[0]->label, part.vertices_[1]->label}, {0, e}};
    return extracted;
}

void Geom1Part::renumberDom(const std::vector<int>& map, int offset)
{
    const auto renumbered = [&map, offset](int number) {
        const long long at = static_cast<long long>(offset) + number;
        if (at < 0 || at >= static_cast<long long>(map.size()))
            throw vnbase::Exception(geom1parteditSource, __LINE__, "Internal_geometry_error");
        return map[static_cast<std::size_t>(at)];
    };
    for (const auto& v : vertices_) {
        v->up = renumbered(v->up);
        v->down = renumbered(v->down);
    }
}
