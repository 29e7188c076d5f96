#include "virtualopcases.h"

#include "../base/standinkernel.h"

#include "tqarray/sparse.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Virtual operations on the stored cases of a block of two domains and a sheet with holes: the
// steps are applied in order, the topology stays consistent after each and on the record read
// back, and every step's map keeps the exterior.
namespace {

using virtualopcases::apply;
using virtualopcases::inconsistency;
using virtualopcases::loadCase;
using virtualopcases::Step;
using Steps = std::vector<Step>;

class VirtualTopoCases : public StandInKernelTest {};

// Applies the steps, each accepted, with the checks after every one and on the record read back.
void runSteps(const std::string& file, const Steps& steps)
{
    const std::shared_ptr<Geom> geom = loadCase(file);
    ASSERT_EQ(inconsistency(*geom), "") << file << " as read";
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string where = file + " step " + std::to_string(k + 1) + " " + steps[k].key;
        ASSERT_NO_THROW(apply(*geom, steps[k])) << where;
        EXPECT_EQ(inconsistency(*geom), "") << where;
        const std::shared_ptr<Geom> back = virtualopcases::readBack(*geom);
        ASSERT_TRUE(back) << where;
        EXPECT_EQ(inconsistency(*back), "") << where << ", read back";
        for (int d = 0; d <= geom->getSDim(); ++d)
            EXPECT_EQ(back->getNumEnt(d), geom->getNumEnt(d)) << where << ", read back, dimension " << d;
    }
}

// A delete after a collapse keeps every merged vertex joined by the collapsed real edges it needs.
TEST_F(VirtualTopoCases, DeleteAfterCollapseKeepsMergedVerticesValid)
{
    runSteps("twobox.tvxtxt", {{"ignoedg", {119, 171, 218, 273, 292}},
                               {"collfac", {44, 119}},
                               {"colledg", {177, 252}},
                               {"subdomain", {2}, 1},
                               {"ignoedg", {3}},
                               {"colledg", {10}}});
    runSteps("sheet10.tvxtxt", {{"colledg", {122, 202, 216}},
                                {"subdomain", {12}, 0},
                                {"compdom", {13, 4}},
                                {"mergvtx", {76, 87}},
                                {"edge", {210, 211}, 1},
                                {"colledg", {5}}});
}

// Extracting domains after collapses keeps the collapsed real edges their merged vertices need,
// in the topology and in the reduced real geometry, whether or not an entity still holds them.
TEST_F(VirtualTopoCases, ExtractionAfterCollapseKeepsMergedVerticesValid)
{
    const std::vector<std::pair<std::string, Steps>> cases = {
        {"sheet10.tvxtxt", {{"colledg", {122, 202, 216}}, {"compdom", {13, 4}}, {"mergvtx", {76, 87}}}},
        {"twobox.tvxtxt", {{"ignoedg", {119, 171, 218, 273, 292}}, {"collfac", {44, 119}}, {"colledg", {177, 252}}}},
    };
    for (const auto& [file, steps] : cases) {
        const std::shared_ptr<Geom> geom = loadCase(file);
        for (const Step& step : steps)
            apply(*geom, step);
        const int domains = geom->getNumEnt(geom->getSDim());
        for (const int count : {domains, domains / 2}) {
            std::vector<int> selection;
            for (int d = 1; d <= count; ++d)
                selection.push_back(d);
            std::vector<std::vector<int>> labels;
            const auto extracted =
                geomvirtual_cast(*geom).extractEntitiesVirtual(geom->getSDim(), selection, true, labels);
            EXPECT_EQ(inconsistency(extracted->geomVirtual()), "") << file << ", " << count << " domains";
        }
    }
}

// Every operation that joins the two domains of the block, or ignores faces between them, maps
// the exterior onto itself and each old domain into the one domain left.
TEST_F(VirtualTopoCases, JoiningDomainsKeepsTheExteriorInTheMap)
{
    const std::vector<std::pair<std::string, Step>> cases = {
        {"ignofac", {"ignofac", {16}}},
        {"compdom", {"compdom", {0, 1}}},
        {"delete face", {"face", {16}, 0}},
    };
    for (const auto& [name, step] : cases) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Geom> geom = loadCase("twobox.tvxtxt");
        apply(*geom, step);
        ASSERT_EQ(geom->getNumDom(), 1);
        const auto history = geom->getAssocHistory();
        ASSERT_TRUE(history && history->getNParents() == 1);
        std::vector<std::pair<int, int>> entries;
        history->getParentMap(0)->maps[3][3].getSignedEntries(entries);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}}));
        EXPECT_EQ(inconsistency(*geom), "");
    }
}

// Deleting a domain after a face collapse and an ignored edge at the collapsed point goes
// through, the domain of the collapse or the other one, with or without the adjacent entities.
TEST_F(VirtualTopoCases, DomainDeletesAfterACollapseAndAnIgnoredEdge)
{
    const Steps before = {{"collfac", {5}}, {"ignoedg", {4}}};
    for (const int domain : {1, 2})
        for (const int adjacent : {1, 0}) {
            SCOPED_TRACE("domain " + std::to_string(domain) + " deladjent " + std::to_string(adjacent));
            Steps steps = before;
            steps.push_back({"subdomain", {domain}, adjacent});
            runSteps("twobox.tvxtxt", steps);
        }
}

// Deleting the faces next to an ignored face between the two domains keeps the real edges that
// the ignored face still needs in an entry, so that later face and domain deletions go through.
TEST_F(VirtualTopoCases, FaceDeletesBesideAnIgnoredFaceKeepItsEdges)
{
    const Steps joined = {{"face", {26}, 0}, {"face", {29}, 1}};
    for (const Step& last : {Step{"face", {30}, 0}, Step{"face", {0}, 0}, Step{"subdomain", {1}, 0},
                             Step{"subdomain", {1}, 1}}) {
        SCOPED_TRACE(last.key + " deladjent " + std::to_string(last.deleteAdjacent));
        Steps steps = joined;
        steps.push_back(last);
        runSteps("twobox.tvxtxt", steps);
    }
}

}  // namespace
