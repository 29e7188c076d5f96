#include "tqgeom/assochistory.h"

#include "assoctesting.h"
#include "threadcputime.h"
#include "thrown.h"
#include "tqgeom/assocadjinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vngeom::GeomAssoc;
using Ints = std::vector<int>;

Ints assochistoryRecord(const AssocHistory& h, int version)
{
    Ints out{99};
    h.getSerialization(version, out);
    return out;
}

// A one-dimensional map whose square vertex map gives output k from input labels[k].
std::shared_ptr<GeomAssoc> vertexMap(const Ints& labels)
{
    auto m = std::make_shared<GeomAssoc>(1);
    m->setAssocMapFromLabels(0, labels, static_cast<int>(labels.size()));
    return m;
}

TEST(AssocHistoryRecord, LayoutAndFailures)
{
    const AssocHistory h(2, 1);
    const Ints emptyLine{3, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Ints v2{2, 2, 0};
    v2.insert(v2.end(), emptyLine.begin(), emptyLine.end());
    v2.push_back(1);
    v2.insert(v2.end(), emptyLine.begin(), emptyLine.end());
    EXPECT_EQ(assochistoryRecord(h, 2), v2);
    EXPECT_EQ(assochistoryRecord(h, 0), (Ints{2, 0, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}));

    Ints failed;
    EXPECT_EQ(key(thrownBy([&] { h.getSerialization(3, failed); }), "assochistory"), "Internal_geometry_error");
    EXPECT_EQ(failed, (Ints{3}));

    const AssocHistory back(2, v2);
    ASSERT_EQ(back.getNParents(), 2);
    EXPECT_EQ(back.getParentIndex(1), 1);
    EXPECT_EQ(assochistoryRecord(back, 2), v2);
    EXPECT_EQ(assochistoryRecord(AssocHistory(0, assochistoryRecord(h, 0)), 0), assochistoryRecord(h, 0));
    EXPECT_NE(back.getParentMap(0), h.getParentMap(0));

    Ints surplus = v2;
    surplus.push_back(0);
    Ints storedThree = v2;
    storedThree[0] = 3;
    const struct {
        const char* label;
        int version;
        Ints data;
        const char* key;
    } cases[] = {
        {"stored version 3", 2, storedThree, "Incompatible_native_file_version"},
        {"version -1", -1, v2, "Incompatible_native_file_version"},
        {"no data", 2, {}, "Internal_geometry_error"},
        {"truncated after a parent index", 0, {1, 0}, "Internal_geometry_error"},
        {"surplus integer", 2, surplus, "Internal_geometry_error"},
        {"negative count", 0, {-1}, "Internal_geometry_error"},
        {"count beyond the data", 1, {1000000000, 0, 0}, "Internal_geometry_error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(thrownBy([&] { AssocHistory(c.version, c.data); }), "assochistory"), c.key) << c.label;
    // A damaged map record fails with the map's own source.
    EXPECT_EQ(key(thrownBy([] { AssocHistory(0, {1, 0, 1, -1, 0, 0}); })), "Internal_geometry_error");
}

TEST(AssocHistory, EntriesSharingAndCopies)
{
    const auto m0 = std::make_shared<GeomAssoc>(1);
    const auto m2 = std::make_shared<GeomAssoc>(1);
    const AssocHistory skipping(std::vector<std::shared_ptr<GeomAssoc>>{m0, nullptr, m2});
    ASSERT_EQ(skipping.getNParents(), 2);
    EXPECT_EQ(skipping.getParentIndex(0), 0);
    EXPECT_EQ(skipping.getParentIndex(1), 2);
    EXPECT_EQ(skipping.getParentMap(1), m2);
    for (int k : {-1, 2})
        EXPECT_EQ(key(thrownBy([&] { skipping.getParentMap(k); }), "assochistory"), "TOLVEX_assertion_failure");

    AssocHistory shared(std::vector<AssocHistory::Entry>{{4, m0}});
    const AssocHistory copy = shared;
    shared.fromTriplet(0, 0, 0, {0}, {0}, {1}, 1, 1);
    EXPECT_EQ(show(m0->maps[0][0]), "1x1 (0,0)=1");
    EXPECT_EQ(show(copy.getParentMap(0)->maps[0][0]), "0x0");
    EXPECT_EQ(copy.getParentIndex(0), 4);

    // Edge 1 reversed in every present matrix of output dimension 1.
    auto a = std::make_shared<GeomAssoc>(1);
    a->setAssocMapFromLabels(1, {0, 1, 2}, 3);
    a->setAssocMapFromTriplet(1, 0, {1}, {0}, {1}, 3, 1);
    auto b = std::make_shared<GeomAssoc>(1);
    b->setAssocMapFromLabels(1, {~0, 0, 1}, 2);
    AssocHistory swapped(std::vector<std::shared_ptr<GeomAssoc>>{a, b});
    swapped.swapOutEntities(1, {0, 1, 0});
    EXPECT_EQ(show(a->maps[1][1]), "3x3 (0,0)=1 (1,1)=-1 (2,2)=1");
    EXPECT_EQ(show(a->maps[1][0]), "3x1 (1,0)=-1");
    EXPECT_EQ(show(b->maps[1][1]), "3x2 (0,0)=-1 (1,0)=-1 (2,1)=1");

    b->extraDomainMap = Sparse::eye(3, 2);
    swapped.appendExtraDomainAssocHistory();
    EXPECT_EQ(show(b->maps[1][1]), "3x2 (1,0)=-1 (1,1)=1 (2,1)=1");
}

TEST(AssocHistory, RecordListsAndText)
{
    AssocEntHist list;
    list.push({7, 2, 8});
    AssocEntHist other;
    other.push({1, 3, 2});
    other.push({4, -1, 5});
    list.merge(other, false);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].entity, 2);
    EXPECT_EQ(list[1].entity, -4);
    EXPECT_EQ(list[2].entity, 0);
    EXPECT_EQ(list[2].head, 4);
    EXPECT_EQ(list[2].tail, 5);
    list.merge(list, true);
    EXPECT_EQ(list.size(), 6);
    list.swap();
    list.swap();
    EXPECT_EQ(list[4].entity, -4);

    std::ostringstream text;
    AssocHistory(0, 1).toStream(text);
    AssocHistory(0, 1).sizeToStream(text);
    EXPECT_EQ(text.str(), "");
    AssocHistory(1, 1).sizeToStream(text);
    EXPECT_EQ(text.str(), "(0x0 0x0)");
    text.str("");
    text << AssocHistory(std::vector<int>{5}, 0);
    EXPECT_EQ(text.str(), "Map from parent 0\n==================\n"
                          "Assoc map for dimensions (0,0):\nSparse 0 x 0 nnz=0\n\n\n");
}

TEST(AssocHistoryCompose, PreAndExtrudeComposition)
{
    // This object from P: vertices swapped. P's history from three parents.
    AssocHistory h(vertexMap({1, 0}));
    std::vector<std::shared_ptr<GeomAssoc>> earlierMaps{vertexMap({0, 1}), vertexMap({1, 0}),
                                                        vertexMap({0, ~1})};
    const AssocHistory earlier(std::vector<AssocHistory::Entry>{{3, earlierMaps[0]}, {5, earlierMaps[1]},
                                                                {6, earlierMaps[2]}});
    h.preCompose(earlier);
    ASSERT_EQ(h.getNParents(), 3);
    EXPECT_EQ(h.getParentIndex(2), 6);
    EXPECT_EQ(show(h.getParentMap(0)->maps[0][0]), "2x2 (0,1)=1 (1,0)=1");
    EXPECT_EQ(show(h.getParentMap(1)->maps[0][0]), "2x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(h.getParentMap(2)->maps[0][0]), "2x2 (0,1)=-1 (1,0)=1");
    EXPECT_EQ(show(earlierMaps[2]->maps[0][0]), "2x2 (0,0)=1 (1,1)=-1");

    AssocHistory two(2, 1);
    const auto before = two.getParentMap(0);
    EXPECT_EQ(key(thrownBy([&] { two.preCompose(earlier); }), "assochistory"), "TOLVEX_assertion_failure");
    EXPECT_EQ(two.getParentMap(0), before);
    EXPECT_EQ(two.getNParents(), 2);

    AssocHistory self(vertexMap({1, 0}));
    self.preCompose(self);
    EXPECT_EQ(show(self.getParentMap(0)->maps[0][0]), "2x2 (0,0)=1 (1,1)=1");

    AssocHistory vectorForm(std::vector<int>{8, 9}, 1);
    vectorForm.fromTriplet(0, 0, 0, {0, 1}, {0, 1}, {1, 1}, 2, 2);
    vectorForm.fromTriplet(1, 0, 0, {0, 1}, {1, 0}, {1, 1}, 2, 2);
    vectorForm.preCompose({vertexMap({1, 0}), vertexMap({~0, 1})});
    EXPECT_EQ(vectorForm.getParentIndex(1), 9);
    EXPECT_EQ(show(vectorForm.getParentMap(0)->maps[0][0]), "2x2 (0,1)=1 (1,0)=1");
    EXPECT_EQ(show(vectorForm.getParentMap(1)->maps[0][0]), "2x2 (0,1)=1 (1,0)=-1");
    EXPECT_EQ(key(thrownBy([&] { vectorForm.preCompose(std::vector<std::shared_ptr<GeomAssoc>>{vertexMap({0})}); }), "assochistory"),
              "TOLVEX_assertion_failure");

    // Extrusion: M1 after every earlier map, M0 added to entry 2n only.
    std::vector<AssocHistory::Entry> five;
    for (int k = 0; k < 5; ++k)
        five.emplace_back(10 + k, vertexMap({0, 1}));
    AssocHistory extruded(std::vector<std::shared_ptr<GeomAssoc>>{vertexMap({1, 0}), vertexMap({0, 1})});
    AssocHistory fourEarlier(std::vector<AssocHistory::Entry>(five.begin(), five.begin() + 4));
    EXPECT_EQ(key(thrownBy([&] { extruded.extrudeCompose(fourEarlier, 1); }), "assochistory"),
              "TOLVEX_assertion_failure");
    extruded.extrudeCompose(AssocHistory(five), 1);
    ASSERT_EQ(extruded.getNParents(), 5);
    EXPECT_EQ(extruded.getParentIndex(4), 14);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(show(extruded.getParentMap(k)->maps[0][0]),
                  k == 2 ? "2x2 (0,0)=1 (0,1)=1 (1,0)=1 (1,1)=1" : "2x2 (0,0)=1 (1,1)=1")
            << k;
}

Array<int, 2> column(const Ints& values)
{
    Array<int, 2> a(values.size(), std::size_t(1));
    for (std::size_t k = 0; k < values.size(); ++k)
        a[k] = values[k];
    return a;
}

TEST(AssocHistoryCompose, DomainMapsPrimaryAndSecondary)
{
    // Positions: output domains 1, 1, 2, 0. Parent 0 (one domain) covers positions 0 and 1
    // with its domain 1: splitting count 1. Parent 1 (two domains) covers five positions,
    // one beyond the output list: count 5 - 2 = 3.
    AssocHistory h(2, 2);
    h.setDomainMap({{0, 0, 1}, {0, 0, 2}}, {1, 1, 2, 0}, {column({1, 1, 0, 0}), column({1, 2, 2, 1, 1})}, 2);
    EXPECT_EQ(show(h.getParentMap(0)->maps[2][2]), "3x2 (1,1)=2");
    EXPECT_EQ(show(h.getParentMap(0)->extraDomainMap), "3x2");
    EXPECT_EQ(show(h.getParentMap(1)->maps[2][2]), "3x3 (2,2)=1");
    EXPECT_EQ(show(h.getParentMap(1)->extraDomainMap), "3x3 (1,1)=1 (1,2)=1");

    // Equal counts: both primary.
    AssocHistory tie(2, 2);
    tie.setDomainMap({{0, 0, 1}, {0, 0, 1}}, {1}, {column({1}), column({1})}, 1);
    EXPECT_EQ(show(tie.getParentMap(0)->maps[2][2]), "2x2 (1,1)=1");
    EXPECT_EQ(show(tie.getParentMap(1)->maps[2][2]), "2x2 (1,1)=1");
    EXPECT_EQ(tie.getParentMap(1)->extraDomainMap.getNnz(), 0u);

    EXPECT_EQ(key(thrownBy([&] { tie.setDomainMap({{0, 0, 1}}, {1}, {column({1})}, 1); }), "assochistory"),
              "TOLVEX_assertion_failure");
}

TEST(AssocHistoryCompose, FlatTablesOverAllParents)
{
    auto p0 = std::make_shared<GeomAssoc>(1);
    p0->setAssocMap(0, {1, -1, 0}, 2);
    auto p1 = std::make_shared<GeomAssoc>(1);
    p1->setAssocMapFromTriplet(0, 0, {1}, {0}, {-1}, 2, 2);
    const AssocHistory h(std::vector<std::shared_ptr<GeomAssoc>>{p0, p1});

    Ints out{42};
    h.getMapFromAllParents(out, 0);
    EXPECT_EQ(out, (Ints{1, -1, 0, 1, -1}));
    h.getMapToAllParents(out, 0);
    EXPECT_EQ(out, (Ints{2, 3}));

    const AssocHistory none(0, 1);
    none.getMapFromAllParents(out, 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(key(thrownBy([&] { none.getMapToAllParents(out, 0); }), "assochistory"), "TOLVEX_assertion_failure");
}

// A 2D history of one parent whose domain map declares 16 318 456 output domains and relates
// two of them (the outside to the outside, the one input domain to the last row), with an extra
// map of one entry: 76 ints.
constexpr int declaredDomains = 16318456;
const Ints declaredDomainsHistory{
    2, 1, 0, 3, 3, 3,
    4, 4, 4, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 3, 1,  // vertices
    0, 0, 0, 0, 0, 0,
    4, 4, 1, 1, 0, 1, 0, 0, 0,  // one edge to vertex
    4, 4, 4, 1, 0, 1, 1, 1, -1, 1, 2, 1, 1, 3, 1,  // edges
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    declaredDomains, 2, 2, 1, 0, 1, 1, declaredDomains - 1, 1,  // domains
    declaredDomains, 2, 1, 0, 1, 5, 1,  // extra domain map
};

// The thread's processor time of a fill of a plain list of the declared domains, taken once.
double declaredDomainsFill()
{
    static const double fill = plainListFill(declaredDomains);
    return fill;
}

// The result of op, whose processor time on this thread is to stay below factor times the fill
// of a plain list of the declared domains: a cost that followed the declared rows rather than
// the entries would exceed it, however busy the machine.
template <typename Op>
auto followingTheEntries(const char* label, double factor, Op op)
{
    const double fill = declaredDomainsFill();
    double seconds = 0;
    auto result = onThreadClock(seconds, op);
    EXPECT_LT(seconds, factor * fill) << label << ": " << seconds << " s against a fill of " << fill << " s";
    return result;
}

// An operation that reads or writes the entries alone (measured at a hundredth of the fill or
// less), and one that also fills a list entry for every declared domain (measured at about one).
constexpr double byEntries = 0.2;
constexpr double byDeclaredList = 4;

template <typename Op>
auto byTheEntries(const char* label, Op op)
{
    return followingTheEntries(label, byEntries, op);
}

// Rows that a map declares and does not relate cost nothing: each operation on the history's
// map follows its entries (the entity maps fill one list entry per declared output entity).
TEST(AssocHistoryDeclaredRows, EveryOperationFollowsTheEntries)
{
    const int last = declaredDomains - 1;
    const auto history = byTheEntries("read", [] { return std::make_shared<AssocHistory>(2, declaredDomainsHistory); });
    const GeomAssoc& map = *history->getParentMap(0);
    EXPECT_EQ(byTheEntries("write", [&] { return assochistoryRecord(*history, 2); }), declaredDomainsHistory);

    const auto embedded = byTheEntries("embed", [&] { return map.createEmbedMap(); });
    EXPECT_EQ(show(embedded->maps[1][1]), show(map.maps[1][1]));
    EXPECT_EQ(show(embedded->maps[2][2]), std::to_string(last) + "x1 (" + std::to_string(last - 1) + ",0)=1");
    EXPECT_EQ(show(embedded->maps[3][3]), "1x1 (0,0)=1");
    const Ints embeddedRecord = byTheEntries("write the embedded map", [&] {
        Ints record;
        embedded->getSerialization(GeomAssoc::VERSION, record);
        return record;
    });
    EXPECT_EQ(show(GeomAssoc(GeomAssoc::VERSION, embeddedRecord).maps[2][2]), show(embedded->maps[2][2]));

    const GeomAssoc ancestors = byTheEntries("ancestors", [&] {
        GeomAssoc composed(-1);
        composed.composeAncestorMaps(map, map, true);
        return composed;
    });
    std::vector<std::pair<int, int>> entries;
    ancestors.maps[2][2].getSignedEntries(entries);
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {5, last}, {last, 5}, {last, last}}));

    const auto maps = followingTheEntries("refine", byDeclaredList, [&] {
        std::vector<std::vector<int>> lists;
        map.getEntityMaps(2, {4, 4, last}, 0, nullptr, nullptr, nullptr, nullptr, lists);
        return lists;
    });
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[1], (Ints{0, 1, 2, 3}));
    ASSERT_EQ(maps[2].size(), static_cast<std::size_t>(declaredDomains));
    EXPECT_EQ(maps[2].front(), 0);
    EXPECT_EQ(maps[2].back(), 1);
    EXPECT_EQ(std::count(maps[2].begin(), maps[2].end(), -1), declaredDomains - 2);

    // The snapshots of other objects do not fit the map.
    const auto square = std::make_shared<AssocAdjInfo>(4, Array<int, 2>(2, 4));
    const vnbase::Exception refused = byTheEntries("adjacency info", [&] {
        return thrownBy([&] {
            std::vector<std::vector<int>> lists;
            map.getEntityMaps(2, {4, 4, 1}, 0, nullptr, square, nullptr, square, lists);
        });
    });
    EXPECT_EQ(key(refused), "Internal_geometry_error");

    const Ints fromParents = byTheEntries("lists of the parents", [&] {
        Ints out;
        history->getMapFromAllParents(out, 2);
        return out;
    });
    EXPECT_EQ(fromParents, (Ints{0, last}));
    EXPECT_EQ(byTheEntries("input entity", [&] { return GeomAssoc::getInputEntity(map.maps[2][2], last); }), 1);
    EXPECT_FALSE(byTheEntries("practically empty", [&] { return map.isPracticallyEmpty(); }));
}

}  // namespace
