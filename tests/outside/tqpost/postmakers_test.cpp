/*
 * Checks what the post-processing makers record and hand back: that a maker keeps its data set
 * alive, that arguments appear in the recorded lines, and that canned tables are returned. Lines
 * are compared as whole text, with objects shown by their pointer tokens. A token is therefore
 * taken while its object still exists, and the recorder is cleared once the setup is done.
 */
#include "tqpost/postaberrationmaker.h"
#include "tqpost/postflowmaker.h"
#include "tqpost/postisomaker.h"
#include "tqpost/postspotdiagrammaker.h"
#include "tqpost/postdata.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PostMakerStandIn : public ::testing::Test {
protected:
    void SetUp() override { tqstub::clear(); }
    void TearDown() override { tqstub::clear(); }
};

std::string makerToken(const void* maker) { return tqstub::detail::pointerToken(maker); }

}  // namespace

TEST_F(PostMakerStandIn, TheIsoMakerHoldsItsSetAndRecordsTheRunItIsGiven)
{
    auto set = std::make_shared<PostData>(0, 0);
    // A weak pointer watches the set without owning it, so after the reset the maker alone can be
    // keeping it alive.
    std::weak_ptr<PostData> watched = set;
    vnbase::Prop options;
    vnutil::RunInfo run;
    // Built before set is reset, since the token needs the pointer.
    const std::string made = "PostIsoMaker::PostIsoMaker(" + makerToken(set.get()) + ")";
    tqstub::clear();
    {
        PostIsoMaker maker(set);
        set.reset();
        EXPECT_FALSE(watched.expired());
        maker.makeIso(nullptr, 2, {4, -1}, true, options, run);
        EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{made, "PostIsoMaker::makeIso(" + makerToken(&maker) +
                                                                       ", null, 2, [2: 4 -1], true, " + makerToken(&options) +
                                                                       ", " + makerToken(&run) + ")"}));
    }
    EXPECT_TRUE(watched.expired());
}

TEST_F(PostMakerStandIn, TheFlowMakerRecordsItsEndAlsoWithAFailureArmed)
{
    // Declared outside the block because the maker is gone when the lines are compared.
    std::string token;
    {
        PostFlowMaker maker(nullptr);
        token = makerToken(&maker);
        // A destructor is noexcept by default, and an exception leaving it would end the program.
        // The armed failure must therefore not come out; the line is recorded all the same.
        tqstub::failOn("PostFlowMaker::~PostFlowMaker", "std");
    }
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"PostFlowMaker::PostFlowMaker(null)",
                                                         "PostFlowMaker::~PostFlowMaker(" + token + ")"}));
}

TEST_F(PostMakerStandIn, ZernikeInterpRecordsTheFlagsItReceivedAndClearsThem)
{
    PostAberrationMaker maker(nullptr);
    std::vector<bool> flags{true, false, true, true, false};
    Array<double, 1> u(1);
    u(0) = 0.5;
    maker.zernikeInterp(nullptr, 1, 2, flags, u);
    // The flags are cleared for the caller, yet the recorded text "10110" shows them as they
    // arrived, so recording comes first.
    EXPECT_EQ(flags, std::vector<bool>(5, false));
    EXPECT_EQ(tqstub::calls().back(), "PostAberrationMaker::zernikeInterp(" + makerToken(&maker) + ", null, 1, 2, \"10110\", [1: 0.5])");
}

TEST_F(PostMakerStandIn, AnAnnotationQueryAnswersItsCannedTable)
{
    PostSpotDiagramMaker maker(nullptr, {3, 1}, 1, 2, 0.5, 0.5, 0.5, 0.5, false, true);
    EXPECT_TRUE(maker.getAnnotationMinMax(1, 2).empty());
    // Semicolons part the rows and commas the values, so the two adjoining semicolons stand for an
    // empty row.
    tqstub::setResult("PostSpotDiagramMaker::getAnnotationMinMax", "1,2;;3");
    EXPECT_EQ(maker.getAnnotationMinMax(1, 2), (PostSpotDiagramMaker::Table{{1, 2}, {}, {3}}));
    // A canned result belongs to one method name; this query has none and stays empty.
    EXPECT_TRUE(maker.getAnnotationSpotSizeRMS(1).empty());
}
