// The CAD connection against the recording CAD interface stand-ins: entry lookup, the version
// handshake, what passes to the library and what comes back.
#include "stubcalls.h"
#include "thrown.h"
#include "tqutil/vncadconnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Wide = std::vector<std::wstring>;

std::string library(const std::string& variant) { return std::string(TQ_TESTLIBS_DIR) + "/lib" + variant + ".so"; }

class CadConnection : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* variable : {"TQCAD_NULLS", "TQCAD_VERSIONS", "TQCAD_TOLVEXVERSION"})
            unsetenv(variable);
        tqstub::clear();
    }

    static void expectFailure(const std::function<void()>& run, const std::string& key, const std::string& detail)
    {
        const vnbase::Exception e = thrownBy(run);
        EXPECT_TRUE(e.is(key)) << e.toString();
        EXPECT_EQ(e.getFile(0), "vncadconnection");
        EXPECT_EQ(e.getDetail(0), detail);
    }

    static std::string unsupported(const std::string& operation)
    {
        return operation + " not supported by this implementation of the CAD interface.";
    }
};

TEST_F(CadConnection, AnUnloadableLibraryGivesAnUnusableConnection)
{
    VnCadConnection cad(library("no_such_cad"));
    EXPECT_EQ(cad.getInterfaceName(), L"");
    EXPECT_FALSE(cad.usesCadIdsFile());
    EXPECT_EQ(cad.queryFeatureVersion(L"exportModel"), 0);
    EXPECT_EQ(cad.queryFeatureType(L"tolvexVersion"), L"");
    EXPECT_TRUE(cad.setTempDir(L"/tmp"));
    EXPECT_EQ(cad.getLastError(), L"");
    Wide list = {L"kept"};
    cad.getLastWarnings(list);
    EXPECT_TRUE(list.empty());
    Wide fields[4];
    std::wstring message = L"untouched";
    EXPECT_FALSE(cad.getParameterInfo({L"a"}, fields[0], fields[1], fields[2], fields[3], message));
    EXPECT_EQ(message, L"untouched");
    cad.terminate();
    expectFailure([&] { cad.getGeomUnit(1); }, "Unsupported_operation", unsupported("getGeomUnit"));
    expectFailure([&] { cad.saveModel(L"m"); }, "Unsupported_operation", unsupported("saveModel"));
    expectFailure([&] { cad.close(); }, "Unsupported_operation", unsupported("close"));
    expectFailure([&] { cad.quit(); }, "Unsupported_operation", unsupported("quit"));
    expectFailure([&] { cad.setMaterialProps(1); }, "Unsupported_operation", unsupported("setMaterialProps"));
    expectFailure([&] { cad.getConfigurationProperties(list); }, "TOLVEX_assertion_failure", "");
    // Required entries are refused rather than called through a null address.
    expectFailure([&] { cad.openModel(L"m"); }, "TOLVEX_assertion_failure", "");
    expectFailure([&] { cad.setEquations({}, {}); }, "TOLVEX_assertion_failure", "");
    expectFailure([&] { cad.exportModel(list, L"t", true); }, "TOLVEX_assertion_failure", "");
}

TEST_F(CadConnection, AFailedLookupOfGetGeomUnitEndsTheLookups)
{
    VnCadConnection withoutUnit(library("tqcad_nogeomunit"));
    EXPECT_EQ(withoutUnit.getInterfaceName(), L"");
    EXPECT_TRUE(withoutUnit.setTempDir(L"/tmp"));
    EXPECT_EQ(withoutUnit.getLastError(), L"");
    expectFailure([&] { withoutUnit.openModel(L"m"); }, "TOLVEX_assertion_failure", "");
    expectFailure([&] { withoutUnit.setCompat(1); }, "Unsupported_operation", unsupported("setCompat"));
    // Entries before it are there.
    EXPECT_EQ(withoutUnit.queryFeatureVersion(L"x"), 1);
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"queryFeatureVersion(\"x\")"}));

    // The required minimum of the library lacks getGeomUnit too.
    EXPECT_EQ(VnCadConnection(library("tqcad_minimum")).getInterfaceName(), L"");

    tqstub::clear();
    VnCadConnection withoutCompat(library("tqcad_nocompat"));
    EXPECT_EQ(withoutCompat.getInterfaceName(), L"Test CAD");
    expectFailure([&] { withoutCompat.setCompat(1); }, "Unsupported_operation", unsupported("setCompat"));
    withoutCompat.setObjectTypeFilter(3);
    EXPECT_TRUE(withoutCompat.setTempDir(L"/tmp/\u00e9"));
    EXPECT_TRUE(withoutCompat.openModel(L"part"));
    EXPECT_EQ(withoutCompat.getLastError(), L"no error");
    EXPECT_EQ(argumentsOf("setObjectTypeFilter"), "3");
    EXPECT_EQ(argumentsOf("setTempDir"), "\"/tmp/\\u00E9\"");
}

TEST_F(CadConnection, TheHandshakeReadsTheVersionsOnce)
{
    VnCadConnection cad(library("tqcad"));
    EXPECT_EQ(cad.getInterfaceName(), L"Test CAD");
    EXPECT_EQ(cad.getInterfaceName(), L"Test CAD");
    cad.initVersionInfo();
    EXPECT_EQ(tqstub::calls(),
              (std::vector<std::string>{"getInterfaceName()", "queryFeatureVersion(\"getGeomUnit\")",
                                        "queryFeatureVersion(\"getParameterInfo\")",
                                        "queryFeatureVersion(\"exportModel\")",
                                        "queryFeatureVersion(\"getLastWarnings\")",
                                        "queryFeatureVersion(\"getLastErrorDetails\")",
                                        "queryFeatureType(\"tolvexVersion\")", "getInterfaceName()",
                                        "queryFeatureType(\"tolvexVersion\")"}));

    // A null name reads no version.
    setenv("TQCAD_NULLS", "getInterfaceName", 1);
    tqstub::clear();
    VnCadConnection nameless(library("tqcad"));
    EXPECT_EQ(nameless.getInterfaceName(), L"");
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"getInterfaceName()"}));
}

TEST_F(CadConnection, AWrongOrMissingVersionTypeIsRefusedAfterTheVersionsAreRead)
{
    setenv("TQCAD_TOLVEXVERSION", "TOLVEX54", 1);
    for (const char* variant : {"tqcad", "tqcad_notype"}) {
        tqstub::clear();
        VnCadConnection cad(library(variant));
        expectFailure([&] { cad.getInterfaceName(); }, "Unsupported_operation", "Incorrect version");
        EXPECT_EQ(callsOf("queryFeatureVersion").size(), 5u) << variant;
    }
}

TEST_F(CadConnection, ExportVersionsChooseTheExportEntry)
{
    struct Case {
        const char* variant;
        const char* versions;
        bool named;
        bool cadIds;
        const char* call;
    };
    const Case cases[] = {
        {"tqcad", "exportModel=1", true, false, "exportModel()"},
        {"tqcad", "exportModel=2", true, true, "exportModel2(\"target\")"},
        {"tqcad", "exportModel=0", true, true, "exportModel3(\"target\", 1)"},
        {"tqcad", "exportModel=-3", true, true, "exportModel3(\"target\", 1)"},
        {"tqcad_export3", "exportModel=3", true, true, "exportModel3(\"target\", 1)"},
        {"tqcad_export3", "exportModel=1", false, false, nullptr},
        {"tqcad_export3", "exportModel=2", false, false, nullptr},
    };
    for (const Case& c : cases) {
        setenv("TQCAD_VERSIONS", c.versions, 1);
        VnCadConnection cad(library(c.variant));
        EXPECT_TRUE(cad.usesCadIdsFile());
        EXPECT_EQ(cad.getInterfaceName().empty(), !c.named) << c.variant << " " << c.versions;
        EXPECT_EQ(cad.usesCadIdsFile(), c.cadIds) << c.variant << " " << c.versions;
        if (c.call == nullptr)
            continue;
        tqstub::clear();
        Wide list = {L"before"};
        cad.exportModel(list, L"target", true);
        EXPECT_EQ(tqstub::calls(), std::vector<std::string>{c.call}) << c.versions;
        EXPECT_EQ(list.front(), L"before");
        EXPECT_EQ(list, c.cadIds ? (Wide{L"before", L"model.x_t", L"model.ids"}) : (Wide{L"before", L"model.x_t"}));
    }
}

TEST_F(CadConnection, WithoutFeatureVersionsTheVersionedEntriesAreOff)
{
    VnCadConnection cad(library("tqcad_noversion"));
    EXPECT_EQ(cad.getInterfaceName(), L"Test CAD");
    tqstub::clear();
    Wide warnings = {L"old"};
    Wide details = {L"old"};
    cad.getLastWarnings(warnings);
    cad.getLastErrorDetails(details);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(details.empty());
    Wide fields[4];
    std::wstring message = L"untouched";
    EXPECT_FALSE(cad.getParameterInfo({L"a"}, fields[0], fields[1], fields[2], fields[3], message));
    EXPECT_EQ(message, L"untouched");
    EXPECT_EQ(cad.getGeomUnit(2), L"deg");
    EXPECT_TRUE(cad.usesCadIdsFile());
    EXPECT_TRUE(tqstub::calls().empty());
    EXPECT_EQ(cad.getGeomUnit(1), L"mm");
}

TEST_F(CadConnection, GeomUnitOfAnglesNeedsVersionTwo)
{
    VnCadConnection before(library("tqcad"));
    EXPECT_EQ(before.getGeomUnit(2), L"deg");
    setenv("TQCAD_VERSIONS", "getGeomUnit=2", 1);
    VnCadConnection cad(library("tqcad"));
    cad.initVersionInfo();
    EXPECT_EQ(cad.getGeomUnit(2), L"rad");
    EXPECT_EQ(callsOf("getGeomUnit"), std::vector<std::string>{"getGeomUnit(2)"});
}

TEST_F(CadConnection, ParameterInformationByVersion)
{
    struct Case {
        const char* versions;
        Wide names;
        std::string request;
        Wide fourth;
    };
    const Case cases[] = {
        {"getParameterInfo=1", {L"a", L"", L"c"}, "[a c]", {L"0", L"0"}},
        {"getParameterInfo=2", {L"a", L"", L"c"}, "[a c]", {L"driven", L"driven"}},
        {"getParameterInfo=2", {L"", L""}, "[]", {}},
        {"getParameterInfo=2", {}, "null", {}},
    };
    for (const Case& c : cases) {
        setenv("TQCAD_VERSIONS", c.versions, 1);
        VnCadConnection cad(library("tqcad"));
        Wide fields[4] = {{L"kept"}, {L"kept"}, {L"kept"}, {L"kept"}};
        std::wstring message = L"old";
        EXPECT_FALSE(cad.getParameterInfo(c.names, fields[0], fields[1], fields[2], fields[3], message));
        cad.initVersionInfo();
        tqstub::clear();
        ASSERT_TRUE(cad.getParameterInfo(c.names, fields[0], fields[1], fields[2], fields[3], message));
        EXPECT_EQ(message, L"");
        EXPECT_EQ(argumentsOf("getParameterInfo"), "\"" + c.request + "\", true");
        const std::size_t records = c.fourth.size();
        for (Wide& field : fields) {
            ASSERT_EQ(field.size(), records + 1) << c.versions;
            field.erase(field.begin());
        }
        if (records == 2) {
            EXPECT_EQ(fields[0], (Wide{L"a", L"c"}));
            EXPECT_EQ(fields[1], (Wide{L"value of a", L"value of c"}));
            EXPECT_EQ(fields[2], (Wide{L"mm", L"mm"}));
        }
        EXPECT_EQ(fields[3], c.fourth);
    }

    // The message is taken even when the reply is null.
    setenv("TQCAD_NULLS", "getParameterInfo", 1);
    tqstub::setResult("getParameterInfo.message", "not now");
    VnCadConnection cad(library("tqcad"));
    cad.initVersionInfo();
    Wide fields[4];
    std::wstring message;
    EXPECT_FALSE(cad.getParameterInfo({L"a"}, fields[0], fields[1], fields[2], fields[3], message));
    EXPECT_EQ(message, L"not now");
    for (const Wide& field : fields)
        EXPECT_TRUE(field.empty());
}

TEST_F(CadConnection, ListsAndFlagsReachTheLibrary)
{
    VnCadConnection cad(library("tqcad"));
    EXPECT_TRUE(cad.selectDocument({}));
    EXPECT_TRUE(cad.selectDocument({L"a", L"b"}));
    EXPECT_TRUE(cad.setEquations({}, {}));
    EXPECT_TRUE(cad.setEquations({L"x", L"y"}, {L"1", L"2", L"3"}));
    Wide documents = {L"first"};
    cad.getActiveDocument(true, documents);
    cad.getActiveDocument(false, documents);
    EXPECT_EQ(documents, (Wide{L"first", L"part.prt", L"/models", L"part.prt", L"/models"}));
    cad.setCompat(1);
    cad.setObjectTypeFilter(2);
    cad.setAssocFlags(-3);
    cad.setMaterialProps(4);
    EXPECT_EQ(tqstub::calls(),
              (std::vector<std::string>{"selectDocument(0, \"null\", [0:])",
                                        "selectDocument(2, \"array\", [2: \"a\" \"b\"])",
                                        "setEquations(0, \"null\", \"null\", [0:], [0:])",
                                        "setEquations(2, \"array\", \"array\", [2: \"x\" \"y\"], [2: \"1\" \"2\"])",
                                        "getActiveDocument(1)", "getActiveDocument(0)", "setCompat(1)",
                                        "setObjectTypeFilter(2)", "setAssocFlags(-3)", "setMaterialProps(4)"}));
}

TEST_F(CadConnection, PackedListsAndAnswers)
{
    VnCadConnection cad(library("tqcad"));
    Wide list = {L"old"};
    cad.getLastWarnings(list);
    EXPECT_EQ(list, (Wide{L"warning 1", L"warning 2"}));
    tqstub::setResult("getLastWarnings", "|hidden");
    cad.getLastWarnings(list);
    EXPECT_TRUE(list.empty());
    tqstub::setResult("getConfigurationProperties", "");
    cad.getConfigurationProperties(list);
    EXPECT_TRUE(list.empty());

    setenv("TQCAD_NULLS", "getLastError,getLastErrorDetails,exportModel3,queryFeatureType,getGeomUnit", 1);
    EXPECT_EQ(cad.getLastError(), L"");
    cad.getLastErrorDetails(list);
    EXPECT_TRUE(list.empty());
    cad.exportModel(list, L"t", false);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(argumentsOf("exportModel3"), "\"t\", 0");
    EXPECT_THROW(cad.queryFeatureType(L"x"), std::logic_error);
    EXPECT_THROW(cad.getGeomUnit(1), std::logic_error);

    tqstub::setResult("openModel", "0");
    EXPECT_FALSE(cad.openModel(L"m"));
    tqstub::setResult("saveModel", "7");
    EXPECT_TRUE(cad.saveModel(L"m"));
}

TEST_F(CadConnection, TooFewEquationValuesAreRefusedBeforeTheCall)
{
    VnCadConnection cad(library("tqcad"));
    const vnbase::Exception e = thrownBy([&] { cad.setEquations({L"x", L"y"}, {L"1"}); });
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure"));
    EXPECT_EQ(e.getFile(0), "vncadconnection");
    EXPECT_NE(e.getDetail(0).find("values are missing"), std::string::npos) << e.getDetail(0);
    EXPECT_TRUE(tqstub::calls().empty());
}

}  // namespace
