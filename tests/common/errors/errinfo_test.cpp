#include "thrown.h"
#include "tqutil/errinfo.h"

#include <gtest/gtest.h>

using vnbase::Exception;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

namespace {

// Opens a line and fills it as an outside writer does.
void write(ErrInfo& info, const std::string& file, int line, const std::string& code, const Pairs& tagged = {},
           const std::string& details = "")
{
    info.newLine(file, line);
    info["message"] = code;
    if (!details.empty()) info["details"] = details;
    for (const auto& [tag, value] : tagged) info[tag] = value;
}

// Each level as "key{name=value,...}/detail".
Texts levels(const Exception& e)
{
    Texts out;
    for (int i = 0; i < e.getDepth(); ++i) {
        std::string text = e.getMessage(i) + "{";
        for (int j = 0; j < e.nParams(i); ++j)
            text += (j ? "," : "") + e.getParamFirst(i, j) + "=" + e.getParamSecond(i, j);
        out.push_back(text + "}/" + e.getDetail(i));
    }
    return out;
}

// Each level as "file:line".
Texts positions(const Exception& e)
{
    Texts out;
    for (int i = 0; i < e.getDepth(); ++i) out.push_back(e.getFile(i) + ":" + e.getLine(i));
    return out;
}

bool atOwnSource(const Exception& e)
{
    return e.getDepth() == 1 && e.getFile(0) == "errinfo.cpp";
}

Pairs lineParams(const Pairs& pairs)
{
    ErrPosInfo line{"f.cpp", 1, "vareval", "", pairs};
    Pairs out;
    ErrInfo().addLineInfoParams(out, line);
    return out;
}

}  // namespace

TEST(ErrInfo, EmptyCollector)
{
    const ErrInfo info;
    EXPECT_TRUE(info.isEmpty());
    EXPECT_EQ(info.getNMessages(), 0u);
    EXPECT_FALSE(info.isFatal());

    const Exception noLine = thrownBy([&] { info.makeException(); });
    EXPECT_EQ(levels(noLine), Texts{"Internal_error_in_error_handling{}/No_error_message"});
    EXPECT_TRUE(atOwnSource(noLine));
    EXPECT_TRUE(atOwnSource(thrownBy([&] { info.getMessage(0); })));

    Exception e("a.cpp", 1, "Kept");
    info.addException(e);
    EXPECT_EQ(levels(e), Texts{"Kept{}/"});
}

TEST(ErrInfo, FirstTagOpensALineAtTheCollectorsSource)
{
    ErrInfo info;
    info["var"] = "u";
    ASSERT_EQ(info.getNMessages(), 1u);
    EXPECT_EQ(info.getMessage(0), "");
    // The code was never set: the empty code has no entry.
    const WrapperExc e = info.makeException();
    EXPECT_EQ(levels(e), Texts{"Internal_error_in_error_handling{Message=}/"});
    EXPECT_TRUE(atOwnSource(e));
    Exception other;
    EXPECT_EQ(levels(thrownBy([&] { info.addException(other); })),
              Texts{"Internal_error_in_error_handling{}/Unknown_error_message"});
}

TEST(ErrInfo, MessageAndDetailsAreSetOncePerLine)
{
    for (const std::string text : {"message", "details"}) {
        SCOPED_TRACE(text);
        ErrInfo info;
        info.newLine("dir/w.cpp", 40);
        info[text] = "";
        info[text] = "first";
        const Exception again = thrownBy([&] { info[text] = "second"; });
        EXPECT_EQ(levels(again), Texts{"Internal_error_in_error_handling{}/"});
        EXPECT_EQ(positions(again), Texts{"w.cpp:40"});
        info.newLine("w.cpp", 41);
        EXPECT_NO_THROW(info[text] = "third");
    }
}

TEST(ErrInfo, UnknownTagRaisesAndAppendsNothing)
{
    ErrInfo info;
    write(info, "u.cpp", 7, "vareval", {{"var", "u"}});
    for (const char* tag : {"bogus", "Var", "message ", ""}) {
        const Exception e = thrownBy([&] { info[tag] = "x"; });
        EXPECT_EQ(positions(e), Texts{"u.cpp:7"}) << tag;
    }
    EXPECT_EQ(levels(info.makeException()), Texts{"Failed_to_evaluate_variable{Variable=u}/"});

    ErrInfo empty;
    EXPECT_TRUE(atOwnSource(thrownBy([&] { empty["bogus"] = "x"; })));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ErrInfo, GetMessageChecksItsIndex)
{
    ErrInfo info;
    write(info, "a.cpp", 1, "vareval");
    write(info, "a.cpp", 2, "opeval");
    EXPECT_EQ(info.getMessage(0), "vareval");
    EXPECT_EQ(info.getMessage(1), "opeval");
    for (int i : {-1, 2}) EXPECT_TRUE(atOwnSource(thrownBy([&] { info.getMessage(i); }))) << i;
}

TEST(ErrInfo, MakeExceptionOrdersAndMergesLines)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Pairs>> lines;  // code, tagged values; line i at "src/l.cpp":10+i
        std::vector<std::string> details;
        Texts levels;
        Texts positions;
    };
    const Case cases[] = {
        {"first line outermost",
         {{"vareval", {{"var", "u"}}}, {"opeval", {{"op", "d"}}}},
         {},
         {"Failed_to_evaluate_variable{Variable=u}/", "Failed_to_evaluate_operator{Operator=d}/"},
         {"l.cpp:10", "l.cpp:11"}},
        {"equal neighbours merge into the later",
         {{"vareval", {{"var", "u"}}}, {"vareval", {{"var", "u"}}}},
         {},
         {"Failed_to_evaluate_variable{Variable=u}/"},
         {"l.cpp:11"}},
        {"A B A keeps all",
         {{"vareval", {}}, {"opeval", {}}, {"vareval", {}}},
         {},
         {"Failed_to_evaluate_variable{}/", "Failed_to_evaluate_operator{}/", "Failed_to_evaluate_variable{}/"},
         {"l.cpp:10", "l.cpp:11", "l.cpp:12"}},
        {"different values do not merge",
         {{"vareval", {{"var", "u"}}}, {"vareval", {{"var", "v"}}}},
         {},
         {"Failed_to_evaluate_variable{Variable=u}/", "Failed_to_evaluate_variable{Variable=v}/"},
         {"l.cpp:10", "l.cpp:11"}},
        {"different details do not merge",
         {{"div", {}}, {"div", {}}, {"div", {}}},
         {"x", "y", "y"},
         {"Division_by_zero{}/x", "Division_by_zero{}/y"},
         {"l.cpp:10", "l.cpp:12"}},
        {"unknown last code stands alone",
         {{"vareval", {}}, {"nosuchcode", {{"var", "u"}}}},
         {},
         {"Internal_error_in_error_handling{Message=nosuchcode}/"},
         {"l.cpp:11"}},
        {"unknown earlier code stands alone",
         {{"vareval", {}}, {"Opeval", {}}, {"opeval", {}}, {"div", {}}},
         {},
         {"Internal_error_in_error_handling{Message=Opeval}/"},
         {"l.cpp:11"}},
        {"caller-supplied key replaces custom",
         {{"custom", {{"var", "u"}, {"customerr", "Failed_to_evaluate_expression"}, {"customerr", "Second"}}}},
         {},
         {"Failed_to_evaluate_expression{Variable=u,#Custom error message=Second}/"},
         {"l.cpp:10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrInfo info;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            write(info, "src/l.cpp", 10 + static_cast<int>(i), c.lines[i].first, c.lines[i].second,
                  i < c.details.size() ? c.details[i] : "");
        const WrapperExc e = info.makeException();
        EXPECT_EQ(levels(e), c.levels);
        EXPECT_EQ(positions(e), c.positions);
        EXPECT_EQ(levels(info.makeException()), c.levels);
        EXPECT_EQ(e.getErrInfo().getNMessages(), c.lines.size());
    }
}

TEST(ErrInfo, AddExceptionPutsEveryLineInFront)
{
    ErrInfo info;
    write(info, "a.cpp", 1, "vareval", {{"var", "u"}});
    write(info, "a.cpp", 2, "vareval", {{"var", "u"}}, "d");
    write(info, "a.cpp", 3, "vareval", {{"var", "u"}}, "d");
    Exception e("e.cpp", 9, "Former");
    info.addException(e);
    EXPECT_EQ(levels(e), (Texts{"Failed_to_evaluate_variable{Variable=u}/", "Failed_to_evaluate_variable{Variable=u}/d",
                                "Failed_to_evaluate_variable{Variable=u}/d", "Former{}/"}));
    EXPECT_EQ(positions(e), (Texts{"a.cpp:1", "a.cpp:2", "a.cpp:3", "e.cpp:9"}));
}

TEST(ErrInfo, AddExceptionStopsAtAnUnknownCode)
{
    ErrInfo info;
    write(info, "a.cpp", 1, "vareval");
    write(info, "a.cpp", 2, "nosuchcode");
    write(info, "a.cpp", 3, "opeval");
    Exception e;
    const Exception failure = thrownBy([&] { info.addException(e); });
    EXPECT_EQ(levels(failure), Texts{"Internal_error_in_error_handling{}/Unknown_error_message"});
    EXPECT_TRUE(atOwnSource(failure));
    EXPECT_EQ(levels(e), Texts{"Failed_to_evaluate_operator{}/"});
}

TEST(ErrInfo, CustomCodeWithoutItsKeyIsAnAssertion)
{
    for (const Pairs& tagged : {Pairs{{"var", "u"}}, Pairs{{"customerr", "#Use custom error message"}}}) {
        ErrInfo info;
        write(info, "a.cpp", 1, "custom", tagged);
        const Exception fromMake = thrownBy([&] { info.makeException(); });
        EXPECT_EQ(levels(fromMake), Texts{"TOLVEX_assertion_failure{}/"});
        EXPECT_TRUE(atOwnSource(fromMake));
        Exception e;
        EXPECT_EQ(levels(thrownBy([&] { info.addException(e); })), Texts{"TOLVEX_assertion_failure{}/"});
    }
}

TEST(ErrInfo, IsFatal)
{
    const std::pair<Texts, bool> cases[] = {
        {{"nosuchcode", "vardiff"}, true}, {{"nosuchcode"}, false},      {{"vareval"}, false},
        {{"vareval", "undef_func"}, true}, {{"xdopillcont"}, false},     {{"opillcont"}, true},
        {{""}, false},
    };
    for (const auto& [codes, fatal] : cases) {
        ErrInfo info;
        for (const std::string& code : codes) write(info, "a.cpp", 1, code);
        EXPECT_EQ(info.isFatal(), fatal) << codes.front();
    }
}

TEST(ErrInfo, WrapperCarriesAnIndependentCopy)
{
    ErrInfo info;
    write(info, "a.cpp", 1, "vareval");
    const WrapperExc e = info.makeException();
    write(info, "a.cpp", 2, "opeval");
    EXPECT_EQ(e.getErrInfo().getNMessages(), 1u);

    WrapperExc copy(e);
    copy.add("b.cpp", 3, "Outer");
    EXPECT_EQ(e.getDepth(), 2);  // copies share the levels
    EXPECT_EQ(copy.getErrInfo().getMessage(0), "vareval");

    try {
        throw copy;
    } catch (const Exception& caught) {
        EXPECT_EQ(caught.getMessage(1), "Failed_to_evaluate_variable");
        EXPECT_FALSE(caught.isCancel());
    }
}

TEST(ErrInfo, WrapperConstructors)
{
    ErrInfo info;
    write(info, "a.cpp", 1, "vareval");
    EXPECT_EQ(WrapperExc(info).getDepth(), 0);
    EXPECT_EQ(levels(WrapperExc("x/f.cpp", 3, "K", Pairs{{"N", "v"}}, info)), Texts{"K{N=v}/"});
    EXPECT_EQ(levels(WrapperExc("f.cpp", 3, "K", Pairs{{"N", "v"}}, "d", info)), Texts{"K{N=v}/d"});
    const WrapperExc single("x/f.cpp", 3, "K", std::string("N"), std::string("v"), info);
    EXPECT_EQ(levels(single), Texts{"K{N=v}/"});
    EXPECT_EQ(positions(single), Texts{"f.cpp:3"});
    EXPECT_EQ(single.getErrInfo().getMessage(0), "vareval");
}

TEST(ErrInfo, LineInfoParams)
{
    struct Case {
        const char* name;
        Pairs in;
        Pairs out;
    };
    const Pairs boundaries = {{"geom", "geom1"}, {"sdim", "3"}, {"edim", "2"}};
    auto with = [](Pairs pairs, const Pairs& more) {
        pairs.insert(pairs.end(), more.begin(), more.end());
        return pairs;
    };
    const Pairs product = {{"geom", "{g1, g2}"}, {"sdim", "{3, 3}"}, {"edim", "{2, 2}"}, {"doms", "{{1,2},{4}}"}};
    const Case cases[] = {
        {"domain list", with({{"var", "u"}}, with(boundaries, {{"doms", "1,2,5"}})),
         {{"Variable", "u"}, {"Geometry", "geom1"}, {"Boundaries", "1, 2, 5"}}},
        {"global scope", {{"var", "u"}, {"geom", "0"}, {"sdim", "3"}, {"edim", "2"}, {"doms", "1,2,5"}},
         {{"Variable", "u"}, {"Global_scope", ""}}},
        {"global scope, incomplete", {{"geom", "0"}, {"edim", "2"}, {"doms", "1"}}, {{"Global_scope", ""}}},
        {"single domain", with(boundaries, {{"doms", "4"}}), {{"Geometry", "geom1"}, {"Boundary", "4"}}},
        {"single range", with(boundaries, {{"doms", "4-9"}}), {{"Geometry", "geom1"}, {"Boundaries", "4-9"}}},
        {"leading minus is no range", with(boundaries, {{"doms", "-5"}}), {{"Geometry", "geom1"}, {"Boundary", "-5"}}},
        {"edges", {{"geom", "g"}, {"sdim", "3"}, {"edim", "1"}, {"doms", "{1 2}"}},
         {{"Geometry", "g"}, {"Edges", "1, 2"}}},
        {"points", {{"geom", "g"}, {"sdim", "2"}, {"edim", "0"}, {"doms", "7"}}, {{"Geometry", "g"}, {"Point", "7"}}},
        {"interior mesh boundaries", {{"meshint", "1"}, {"geom", "g"}, {"sdim", "3"}, {"edim", "3"}, {"doms", "1 2"}},
         {{"Geometry", "g"}, {"Interior_mesh_boundaries_in_domains", "1, 2"}}},
        {"domains, meshint not 1", {{"geom", "g"}, {"sdim", "3"}, {"edim", "3"}, {"doms", "5"}, {"meshint", "0"}},
         {{"Geometry", "g"}, {"Domain", "5"}}},
        {"only the first separator cuts", with(boundaries, {{"doms", "1,2 3"}}),
         {{"Geometry", "geom1"}, {"Boundaries", "1, 2 3"}}},
        {"adjacent separators give empty items", with(boundaries, {{"doms", ",1,,2"}}),
         {{"Geometry", "geom1"}, {"Boundaries", ", 1, , 2"}}},
        {"ten domains", with(boundaries, {{"doms", "1,2,3,4,5,6,7,8,9,10"}}),
         {{"Geometry", "geom1"}, {"Boundaries", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"}}},
        {"eleven domains", with(boundaries, {{"doms", "1 2 3 4 5 6 7 8 9 10 11"}}),
         {{"Geometry", "geom1"}, {"Boundaries", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10,  ..."}}},
        {"twelve domains", with(boundaries, {{"doms", "{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}"}}),
         {{"Geometry", "geom1"}, {"Boundaries", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10,  ..."}}},
        {"incomplete: no sdim", {{"geom", "g"}, {"edim", "2"}, {"doms", "1,2"}},
         {{"Geometry", "g"}, {"Dimension", "2"}, {"Domain_group", "1,2"}}},
        {"last doms counts, empty included", with(boundaries, {{"doms", "1"}, {"doms", ""}}),
         {{"Geometry", "geom1"}, {"Dimension", "2"}, {"Domain_group", "1"}, {"Domain_group", ""}}},
        {"last non-empty sdim counts", {{"sdim", "2"}, {"geom", "g"}, {"edim", "0"}, {"doms", "1"}, {"sdim", "3"},
                                        {"sdim", ""}},
         {{"Geometry", "g"}, {"Point", "1"}}},
        {"other tags by the table", {{"errmsg", "m"}, {"customerr", "K"}, {"size", "3"}},
         {{"Error_message", "m"}, {"#Custom error message", "K"}, {"Size", "3"}}},
        {"a tag outside the table keeps its own name", {{"zz", "v"}}, {{"zz", "v"}}},
        {"product", with(product, {{"prod", "p1"}}),
         {{"Product_geometry", "p1"}, {"Geometry", "g1"}, {"Boundaries", "1, 2"}, {"Geometry", "g2"},
          {"Boundary", "4"}}},
        {"incomplete product", with({{"prod", "incomplete"}}, product),
         {{"Incomplete_product_geometry", ""}, {"Geometry", "g1"}, {"Boundaries", "1, 2"}, {"Geometry", "g2"},
          {"Boundary", "4"}}},
        {"product, counts differ",
         {{"geom", "{g1, g2}"}, {"sdim", "{3}"}, {"edim", "{2, 2}"}, {"doms", "{{1,2},{4}}"}, {"prod", "p1"}},
         {{"Product_geometry", "p1"}, {"Geometries", "g1, g2"}}},
        {"product, one geometry, counts differ",
         {{"geom", "g1"}, {"sdim", "{3, 3}"}, {"edim", "2"}, {"doms", "{{1}}"}, {"prod", "p1"}},
         {{"Product_geometry", "p1"}, {"Geometry", "g1"}}},
        {"product, no groups",
         {{"geom", "{g1, g2}"}, {"sdim", "{3, 3}"}, {"edim", "{2, 2}"}, {"doms", "{}"}, {"prod", "p1"}},
         {{"Product_geometry", "p1"}, {"Geometries", "g1, g2"}}},
        {"product, group separators and meshints",
         {{"prod", "p"}, {"geom", "{a b}"}, {"sdim", "3,3"}, {"edim", "3,3"}, {"doms", "{{1 2} {3}}"},
          {"meshint", "0,1"}},
         {{"Product_geometry", "p"}, {"Geometry", "a"}, {"Domains", "1, 2"}, {"Geometry", "b"},
          {"Interior_mesh_boundaries_in_domain", "3"}}},
        {"product, wide dimension lists no domains",
         {{"prod", "p"}, {"geom", "{a, b}"}, {"sdim", "{3, 10}"}, {"edim", "{2, 9}"}, {"doms", "{{1}, {2}}"}},
         {{"Product_geometry", "p"}, {"Geometry", "a"}, {"Boundary", "1"}, {"Geometry", "b"}}},
        {"product, incomplete line", {{"prod", "incomplete"}, {"geom", "{g1, g2}"}, {"sdim", "{3, 3}"},
                                      {"edim", "{2, 2}"}},
         {{"Product_geometry", "incomplete"}, {"Geometry", "{g1, g2}"}, {"Dimension", "{2, 2}"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(lineParams(c.in), c.out) << c.name;
}

TEST(ErrInfo, LineInfoParamsAppend)
{
    const ErrPosInfo line{"f.cpp", 1, "vareval", "", {{"var", "u"}}};
    Pairs params = {{"Kept", "k"}};
    const ErrInfo info;
    info.addLineInfoParams(params, line);
    info.addLineInfoParams(params, line);
    EXPECT_EQ(params, (Pairs{{"Kept", "k"}, {"Variable", "u"}, {"Variable", "u"}}));
}

TEST(ErrInfo, LineInfoParamsFailures)
{
    const std::pair<Pairs, const char*> cases[] = {
        {{{"prod", "p"}, {"geom", "{g1, g2}"}, {"sdim", "{3, 3}"}, {"edim", "{2, 2}"}, {"doms", "1,2"}},
         "TOLVEX_assertion_failure{}/"},
        {{{"prod", "p"}, {"geom", "g"}, {"sdim", "3"}, {"edim", "2"}, {"doms", "{"}}, "TOLVEX_assertion_failure{}/"},
        {{{"geom", "g"}, {"sdim", "1"}, {"edim", "3"}, {"doms", "1"}},
         "Internal_error_in_error_handling{}/Unknown_error_message"},
    };
    for (const auto& [pairs, level] : cases) {
        const Exception e = thrownBy([&pairs = pairs] { lineParams(pairs); });
        EXPECT_EQ(levels(e), Texts{level});
        EXPECT_TRUE(atOwnSource(e));
    }

    ErrInfo info;
    write(info, "a.cpp", 1, "vareval", {{"geom", "g"}, {"sdim", "0"}, {"edim", "3"}, {"doms", "1"}});
    EXPECT_EQ(levels(thrownBy([&] { info.makeException(); })),
              Texts{"Internal_error_in_error_handling{}/Unknown_error_message"});
}

namespace {

// A name for entities of one dimension in a space of another.
struct NounCase {
    int sdim, edim;
    bool plural, flag;
    const char* name;
};

void expectNouns(std::string (*noun)(int, int, bool, bool), std::initializer_list<NounCase> cases)
{
    for (const NounCase& c : cases)
        EXPECT_EQ(noun(c.sdim, c.edim, c.plural, c.flag), c.name) << c.sdim << "/" << c.edim;
}

}  // namespace

TEST(ErrInfo, DomTypeName)
{
    expectNouns(ErrInfo::getDomTypeName, {
        {3, 3, false, false, "Domain"},  {'3', '3', true, false, "Domains"},
        {2, 2, false, true, "Interior_mesh_boundaries_in_domain"},
        {1, 1, true, true, "Interior_mesh_boundaries_in_domains"},
        {3, 2, false, true, "Boundary"}, {'2', '1', true, false, "Boundaries"},
        {3, 1, false, false, "Edge"},    {51, 49, false, false, "Edge"},
        {'3', '1', true, false, "Edges"}, {2, 0, true, false, "Points"},
        {'2', '0', false, false, "Point"}, {3, 0, false, false, "Point"},
        {'3', '0', true, false, "Points"},
    });
    for (const auto& [sdim, edim] : {std::pair{1, 3}, {4, 0}, {'3', 0}}) {
        const Exception e = thrownBy([sdim = sdim, edim = edim] { ErrInfo::getDomTypeName(sdim, edim, false, false); });
        EXPECT_EQ(levels(e), Texts{"Internal_error_in_error_handling{}/Unknown_error_message"});
        EXPECT_TRUE(atOwnSource(e));
    }
}

TEST(ErrInfo, DomTypeGeomName)
{
    // The flag is lowerFirst here.
    expectNouns(ErrInfo::getDomTypeGeomName, {
        {0, 0, false, false, "Vertex"}, {3, 0, true, true, "vertices"}, {3, 3, true, true, "domains"},
        {2, 2, false, false, "Domain"}, {3, 1, false, false, "Edge"},   {2, 1, true, true, "edges"},
        {3, 2, false, false, "Face"},   {3, 2, true, false, "Faces"},   {7, 5, false, true, "face"},
    });
}

TEST(ErrInfo, Plural)
{
    const std::pair<Texts, bool> cases[] = {
        {{}, false},     {{"1"}, false},     {{"-5"}, false}, {{"2-5"}, true},
        {{"1", "2"}, true}, {{"-"}, false},  {{"1-"}, true},  {{""}, false},
    };
    for (const auto& [items, plural] : cases) EXPECT_EQ(ErrInfo::plural(items), plural) << items.size();
}
