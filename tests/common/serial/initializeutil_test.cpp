#include "tqutil/initializeutil.h"

#include "tempdir.h"
#include "thrown.h"
#include "tqutil/filehandler.h"
#include "tqutil/prop.h"
#include "tqutil/recordfactory.h"
#include "tqutil/runinfo.h"
#include "tqutil/serializable.h"
#include "tqutil/utilserialfactory.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using InitializeUtil = TempDirTest;

TEST_F(InitializeUtil, RegistersOnceAndMakesModelFilesReadable)
{
    vnutil::initializeUtil();
    vnutil::initializeUtil();
    const auto& factories = vnbase::Serializable::factories;
    EXPECT_EQ(std::count_if(factories.begin(), factories.end(),
                            [](const auto& f) { return dynamic_cast<vnutil::UtilSerialFactory*>(f.get()) != nullptr; }),
              1);
    ASSERT_NE(vnbase::FileHandler::factory, nullptr);

    auto ints = std::make_shared<std::vector<int>>(std::vector<int>{3, 1});
    vnbase::Serializable::saveTextFile(std::make_shared<vnutil::VectorInt>(ints), widePath(L"start.vna"));
    vnbase::FileHandler loader(widePath(L"start.vna"));
    vnutil::RunInfo run;
    jobject none = nullptr;
    loader.load(run, nullptr, none);
    ASSERT_EQ(loader.getClassIDs(), std::vector<std::string>{"VectorInt"});
    EXPECT_EQ(*std::dynamic_pointer_cast<vnutil::VectorInt>(loader.getObjs()[0])->getVector(), *ints);
}

TEST(InitializeUtilChecks, ReportAndSimplifyAreOnOffIndices)
{
    vnutil::initializeUtil();
    for (const char* name : {"report", "simplify"}) {
        SCOPED_TRACE(name);
        const struct {
            const char* given;  // null: not given
            int index;
        } cases[] = {{"off", 0}, {"on", 1}, {nullptr, 1}};
        for (const auto& c : cases) {
            vnbase::Prop options;
            if (c.given) options.initString(name, c.given);
            options.check(name, true);
            EXPECT_EQ(options.getInt(name), c.index) << (c.given ? c.given : "default");
        }
        vnbase::Prop wrong;
        wrong.initString(name, "maybe");
        EXPECT_FALSE(thrownBy([&] { wrong.check(name, true); }).empty());
    }
}

}  // namespace
