/*
 * Checks the editing calls of a one-dimensional part: deletion, coercion to another type,
 * extraction, splitting and renumbering. Most tests start from vertices 0, 0.5 and 1, with domain
 * 1 below 0.5 and domain 2 above it, run an edit and compare coordinates and side pairs. Where an
 * edit stores a history, its map is read back as (old number, new number) pairs, for vertices and
 * for domains. Kernel work is scripted, which matters for the one coercion that has to solidify
 * first.
 */
#include "tqgeom/geom1part.h"

#include "../base/standinkernel.h"
#include "geom1testing.h"
#include "thrown.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Geom1Edit = StandInKernelTest;

// The map of the part's one-parent history.
const vngeom::GeomAssoc& history(const Geom& g) { return onlyParent(g); }

std::vector<int> inputCounts(const vngeom::GeomAssoc& map)
{
    std::vector<int> n;
    map.getNumInputEnt(n);
    return n;
}

// del with the options name = value (an int list or a string), and "compat" when given.
void deleteFrom(Geom1Part& part, const std::string& name, const vnboost::any& value, const char* compat = nullptr)
{
    vnbase::Prop in, out;
    // Without compat the deletion follows the same rules as with "5.5".
    in.initany(name, value);
    if (compat)
        in.initString("compat", compat);
    part.del(in, out);
}

TEST_F(Geom1Edit, DeleteADomainWithTheVertexOnlyItTouches)
{
    const auto part = twoDomains();
    // Vertex 0 touches domain 1 and the exterior, so nothing holds it once domain 1 is gone.
    // Vertex 1 still bounds domain 2, which moves down to number 1.
    deleteFrom(*part, "subdomain", std::vector<int>{1});
    EXPECT_EQ(coordsOf(*part), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(sidesOf(*part), (Sides{{1, 0}, {0, 1}}));
    EXPECT_EQ(part->getType(), 1);
    const auto& map = history(*part);
    EXPECT_EQ(entries(map, 0), (Pairs{{1, 0}, {2, 1}})) << "new vertex i from old vertex label";
    EXPECT_EQ(entries(map, 1), (Pairs{{0, 0}, {1, 0}, {2, 1}})) << "old domain 2 is new 1, old 1 the exterior";
    EXPECT_EQ(inputCounts(map), (std::vector<int>{3, 2}));
}

TEST_F(Geom1Edit, DeleteTheMiddleVertexMergesTheDomains)
{
    // "all" gives the same result as naming vertex 1: it takes the vertex between two domains and
    // leaves the outer ones, which bound the exterior.
    for (const vnboost::any& point : {vnboost::any(std::vector<int>{1}), vnboost::any(std::string("all"))}) {
        const auto part = twoDomains();
        deleteFrom(*part, "point", point);
        EXPECT_EQ(coordsOf(*part), (std::vector<double>{0.0, 1.0}));
        EXPECT_EQ(sidesOf(*part), (Sides{{1, 0}, {0, 1}}));
        const auto& map = history(*part);
        EXPECT_EQ(entries(map, 0), (Pairs{{0, 0}, {2, 1}}));
        EXPECT_EQ(entries(map, 1), (Pairs{{0, 0}, {1, 1}, {2, 1}}));
    }
    const auto all = twoDomains();
    deleteFrom(*all, "subdomain", std::string("all"));
    EXPECT_EQ(all->getNumVtx(), 0);
    const auto none = twoDomains();
    deleteFrom(*none, "point", std::string("auto"));
    EXPECT_EQ(none->getNumVtx(), 3);
}

TEST_F(Geom1Edit, DeleteRefusals)
{
    const struct {
        const char* name;
        std::vector<int> list;
        const char* key;
    } refused[] = {
        {"subdomain", {3}, "Domain_index_out_of_range"},
        {"subdomain", {0}, "Domain_index_out_of_range"},
        {"point", {3}, "Vertex_index_out_of_range"},
        {"point", {-1}, "Vertex_index_out_of_range"},
    };
    // Domains count from 1, so the exterior 0 is no valid target, while vertices count from 0. A
    // fresh part per case lets the unchanged sides and the absent history prove that the check
    // precedes the edit.
    for (const auto& r : refused) {
        const auto part = twoDomains();
        const auto e = thrownBy([&] { deleteFrom(*part, r.name, r.list); });
        EXPECT_EQ(e.getMessage(0), r.key) << r.name;
        EXPECT_EQ(e.getFile(0), "geom1part");
        EXPECT_EQ(sidesOf(*part), (Sides{{1, 0}, {2, 1}, {0, 2}})) << r.name;
        EXPECT_EQ(part->getAssocHistory(), nullptr);
    }
    // An option that neither operation reads.
    const auto part = twoDomains();
    EXPECT_EQ(thrownBy([&] { deleteFrom(*part, "faceangle", 1.0); }).getMessage(0), "Unknown_or_unsupported_property");
    vnbase::Prop in, out;
    in.initDouble("faceangle", 1.0);
    EXPECT_EQ(thrownBy([&] { part->coerce(1, in, out); }).getMessage(0), "Unknown_or_unsupported_property");
    EXPECT_EQ(part->getNumVtx(), 3);
}

TEST_F(Geom1Edit, OlderDeletionKeepsBoundingVerticesAndType)
{
    const auto part = twoDomains(-1);
    // Under the older rules the deleted domain of a general object becomes a void: -1 replaces 1
    // on both ends of the gap and domain 2 is renumbered 1, giving (-1, 0), (1, -1), (0, 1). No
    // vertex goes, because each still separates two regions.
    deleteFrom(*part, "subdomain", std::vector<int>{1}, "4.2a");
    EXPECT_EQ(coordsOf(*part), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(sidesOf(*part), (Sides{{-1, 0}, {1, -1}, {0, 1}})) << "the deleted domain is a void";
    EXPECT_EQ(part->getType(), -1);
    EXPECT_EQ(part->getNumFiniteVoids(), 1);

    const auto current = twoDomains(-1);
    deleteFrom(*current, "subdomain", std::vector<int>{1}, "5.5");
    EXPECT_EQ(current->getNumVtx(), 2);
    EXPECT_EQ(current->getType(), 1) << "derived from the entities";
}

TEST_F(Geom1Edit, OlderDeletionOfASolidDropsVerticesLeftIsolated)
{
    const auto older = twoDomains();
    // Without its outer vertices the part has the exterior on both sides of vertex 1. The older
    // rules keep the type solid, which allows no isolated vertex, so that one goes too and the
    // part ends up empty.
    deleteFrom(*older, "point", std::vector<int>{0, 2}, "4.2a");
    EXPECT_EQ(older->getNumVtx(), 0);
    EXPECT_EQ(older->getType(), 1);
    EXPECT_EQ(entries(history(*older), 1), (Pairs{{0, 0}, {1, 0}, {2, 0}}));

    const auto current = twoDomains();
    // The newer rules keep the isolated vertex and derive the type instead: no domain is left, so
    // the part becomes a point object.
    deleteFrom(*current, "point", std::vector<int>{0, 2});
    EXPECT_EQ(sidesOf(*current), (Sides{{0, 0}}));
    EXPECT_EQ(current->getType(), 0);
    EXPECT_EQ(entries(history(*current), 0), (Pairs{{1, 0}}));
}

TEST_F(Geom1Edit, Coercion)
{
    vnbase::Prop in, out;
    const auto point = twoDomains();
    point->coerce(0, in, out);
    EXPECT_EQ(sidesOf(*point), (Sides{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(point->getType(), 0);
    EXPECT_EQ(entries(history(*point), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(entries(history(*point), 1), (Pairs{{0, 0}, {1, 0}, {2, 0}}));

    // Vertex 2 has the exterior on both sides and cannot stay in a solid. The voids outside the
    // domain become 0, so (1, -1), (-1, 1) turn into (1, 0), (0, 1).
    const auto isolated = partOf(-1, {0.0, 1.0, 2.0}, {{1, -1}, {-1, 1}, {0, 0}});
    in.initDouble("repairtol", 1e-4);
    isolated->coerce(1, in, out);
    EXPECT_EQ(sidesOf(*isolated), (Sides{{1, 0}, {0, 1}})) << "isolated vertex gone, voids the exterior";
    EXPECT_EQ(isolated->getType(), 1);
    EXPECT_EQ(entries(history(*isolated), 0), (Pairs{{0, 0}, {1, 1}}));

    const auto general = twoDomains();
    general->coerce(-1, in, out);
    EXPECT_EQ(sidesOf(*general), (Sides{{1, 0}, {2, 1}, {0, 2}}));
    EXPECT_EQ(general->getType(), -1);

    for (const int to : {2, -2}) {
        const auto e = thrownBy([&] { general->coerce(to, in, out); });
        EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_decomposition");
        EXPECT_EQ(e.getDetail(0), "Invalid from/to range in coercion");
        EXPECT_EQ(general->getType(), -1);
    }
}

// The kernel's solidification (scripted) turns the two points into one domain and leaves a
// history that swaps them; the stored history leads from the points.
TEST_F(Geom1Edit, CoercingAPointObjectToASolidSolidifiesFirst)
{
    const auto part = partOf(0, {0.0, 1.0}, {{-1, 0}, {0, -1}});
    // The script edits the part handed to it in place of the kernel. It leaves type -1, so the
    // final type 1 shows that the coercion itself carried on afterwards.
    tqtolvexgeom::scriptSelfCsg([](Geom& g, vnbase::Prop& opts) {
        EXPECT_EQ(opts.getInt("solidify"), 1);
        auto& solid = dynamic_cast<Geom1Part&>(g);
        solid.init(-1, {0.0, 1.0}, {{1, 0}, {0, 1}});
        auto map = std::make_shared<vngeom::GeomAssoc>(1);
        map->setAssocMapFromLabels(0, {1, 0}, 2);
        map->setDomainAssocMap({0}, 2, 0);
        solid.setAssocHistory(std::make_shared<AssocHistory>(map));
    });
    vnbase::Prop in, out;
    part->coerce(1, in, out);
    EXPECT_EQ(tqstub::calls().size(), 1u);
    EXPECT_EQ(part->getType(), 1);
    EXPECT_EQ(sidesOf(*part), (Sides{{1, 0}, {0, 1}}));
    const auto& map = history(*part);
    // Two vertices and no domain went in: both steps are joined into one history that starts at
    // the point object, not at the solidified one.
    EXPECT_EQ(inputCounts(map), (std::vector<int>{2, 0})) << "from the object before solidification";
    EXPECT_EQ(entries(map, 0), (Pairs{{0, 1}, {1, 0}})) << "the swap of the solidification";
}

TEST_F(Geom1Edit, Extraction)
{
    const auto part = twoDomains();
    std::vector<std::vector<int>> maps;
    const auto domain = std::dynamic_pointer_cast<Geom1Part>(part->extractEntities(1, {2}, maps));
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(coordsOf(*domain), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(sidesOf(*domain), (Sides{{1, 0}, {0, 1}}));
    EXPECT_EQ(domain->getType(), 1);
    // These maps run from new to old, the reverse of the history pairs: new vertex 0 was 1, new
    // domain 1 was 2, and entry 0 of the domain list is the exterior.
    EXPECT_EQ(maps, (std::vector<std::vector<int>>{{1, 2}, {0, 2}}));

    const auto vertex = std::dynamic_pointer_cast<Geom1Part>(part->extractEntities(0, {0}, maps));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(sidesOf(*vertex), (Sides{{0, 0}}));
    EXPECT_EQ(vertex->getType(), 0);
    EXPECT_EQ(maps, (std::vector<std::vector<int>>{{0}, {0}}));

    // The list must name exactly one entity; two or none are refused.
    for (const std::vector<int>& ents : {std::vector<int>{1, 2}, std::vector<int>{}})
        EXPECT_EQ(thrownBy([&] { part->extractEntities(1, ents, maps); }).getMessage(0),
                  "Unsupported_operation_on_this_type_of_object");

    const struct {
        int dim, index;
        const char* detail;
    } refused[] = {
        {1, 0, "Invalid domain number."},
        {1, 3, "Invalid domain number."},
        {0, 3, "Invalid vertex index."},
        {0, -1, "Invalid vertex index."},
        {2, 1, "Invalid dimension of entity to extract."},
    };
    for (const auto& r : refused) {
        const auto e = thrownBy([&] { part->extractEntity(r.dim, r.index); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), r.detail);
    }
}

TEST_F(Geom1Edit, SplitGivesTheDomainsAsParts)
{
    const auto part = twoDomains();
    vnbase::Prop in, out;
    std::vector<std::shared_ptr<Geom>> parts;
    // The vertex at 0.5 bounds both domains, so it appears in both parts. For the part made of
    // domain 2, old domain 1 leads to the exterior.
    part->split(in, out, parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(coordsOf(*parts[0]), (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(coordsOf(*parts[1]), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(entries(history(*parts[1]), 0), (Pairs{{1, 0}, {2, 1}}));
    EXPECT_EQ(entries(history(*parts[1]), 1), (Pairs{{0, 0}, {1, 0}, {2, 1}}));
}

TEST_F(Geom1Edit, Renumbering)
{
    const auto part = twoDomains();
    // The list has three entries, for the exterior and both domains. Domains 1 and 2 trade places,
    // so vertex 1 turns from (2, 1) into (1, 2); a list of two entries is refused.
    part->renumberDom({0, 2, 1}, 0);
    EXPECT_EQ(sidesOf(*part), (Sides{{2, 0}, {1, 2}, {0, 1}}));
    const auto e = thrownBy([&] { part->renumberDom({0, 2}, 0); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geom1part");
}

}  // namespace
