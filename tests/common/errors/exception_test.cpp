/*
 * These tests build exceptions as stacks of levels and check what the accessors give back. A level
 * carries a message key, a source name, a line, named parameters and a detail text, and index 0 is
 * the newest level. Numbers, sets and wide texts are turned into narrow text on the way in, so the
 * tests compare strings even for lines and values. Copy construction shares the stack between
 * objects, while copy() separates it, and several tests depend on that difference.
 */
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using vnbase::CancelException;
using vnbase::Exception;

TEST(Exception, DefaultIsEmpty)
{
    const Exception e;
    EXPECT_EQ(e.getDepth(), 0);
    EXPECT_TRUE(e.empty());
    EXPECT_FALSE(e.isCancel());
    EXPECT_FALSE(e.is(""));
    EXPECT_EQ(e.toString(), "");
}

TEST(Exception, LevelsStackNewestFirst)
{
    // The constructor makes the first level and each add() pushes one in front, so of three levels
    // getMessage(0) is "Outer" and getMessage(2) is "Inner".
    Exception e("src/a.cpp", 10, "Inner");
    e.add("b.cpp", 20, "Middle", "detail");
    e.add("c.cpp", -1, "Outer", "Count", 7);
    ASSERT_EQ(e.getDepth(), 3);
    EXPECT_EQ(e.getMessage(0), "Outer");
    EXPECT_EQ(e.getMessage(2), "Inner");
    EXPECT_TRUE(e.is("Outer"));
    EXPECT_FALSE(e.is("Inner"));
    // is() compares the whole key of the newest level; a mere beginning of it does not match.
    EXPECT_FALSE(e.is("Oute"));
    EXPECT_EQ(e.getLine(0), "-1");
    EXPECT_EQ(e.getFile(2), "a.cpp");
    EXPECT_EQ(e.getDetail(1), "detail");
    EXPECT_EQ(e.nParams(1), 0);
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Count");
    EXPECT_EQ(e.getParamSecond(0, 0), "7");
    // The sequences run in parallel with one entry per level, even for levels added without a
    // detail, so one index fits them all.
    for (const auto* seq : {&e.getDetails(), &e.getFiles(), &e.getLines()}) EXPECT_EQ(seq->size(), 3u);
}

TEST(Exception, CopySharesAndDeepCopyDoesNot)
{
    Exception first("f.cpp", 1, "K");
    Exception shared(first);
    // Adding through the copy is seen through first as well, because both objects refer to the
    // same levels.
    shared.add("f.cpp", 2, "Shared");
    EXPECT_EQ(first.getDepth(), 2);

    Exception deep = first.copy();
    deep.add("f.cpp", 3, "Deep");
    EXPECT_EQ(first.getDepth(), 2);
    EXPECT_EQ(deep.getDepth(), 3);
}

TEST(Exception, AddOtherTakesOnlyItsOuterLevel)
{
    Exception other("x/o.cpp", 5, "O1", "N", std::string("v"), "d");
    other.add("p.cpp", 6, "O2");
    other.add("q.cpp", 7, "O3", "P", 1.5, "dd");
    Exception e("e.cpp", 1, "E");
    e.add(other);
    ASSERT_EQ(e.getDepth(), 2);
    EXPECT_EQ(other.getDepth(), 3);
    EXPECT_EQ(e.getMessage(0), "O3");
    EXPECT_EQ(e.getParams()[0], other.getParams()[0]);
    EXPECT_EQ(e.getDetail(0), "dd");
    EXPECT_EQ(e.getFile(0), "q.cpp");
    EXPECT_EQ(e.getLine(0), "7");

    // An exception without levels has no outer level to take, so the depth stays 2.
    e.add(Exception());
    EXPECT_EQ(e.getDepth(), 2);
}

TEST(Exception, CancelMark)
{
    const CancelException cancel("f.cpp", 1, "DXF_import_cancelled");
    EXPECT_EQ(cancel.getMessage(0), "<CANCEL>DXF_import_cancelled");
    EXPECT_TRUE(cancel.isCancel());
    Exception plain = cancel.copy();
    EXPECT_TRUE(plain.isCancel());
    plain.add("g.cpp", 2, "Context");
    // Level 0 is now the unmarked "Context", yet the answer stays true: a mark on an older level
    // still counts.
    EXPECT_TRUE(plain.isCancel());

    const struct {
        // The mark counts at the very start of the key and has to be complete, including its
        // closing bracket.
        const char* key;
        bool cancel;
    } cases[] = {{"<CANCEL>", true}, {"<CANCEL>x", true}, {"x<CANCEL>", false}, {"<CANCEL", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Exception("f", 1, c.key).isCancel(), c.cancel) << c.key;
}

TEST(Exception, SourceBaseName)
{
    const struct {
        const char* file;
        // The expected names fit one rule: cut after the last slash or backslash that is not the
        // first character and has at least two characters behind it. So "dir/x/" gives "x/", while
        // "a/b" and "/ab" stay whole.
        const char* stored;
    } cases[] = {
        {"a/b/c/file.cpp", "file.cpp"},
        {"a\\b/c\\file.cpp", "file.cpp"},
        {"a/b", "a/b"},
        {"/ab", "/ab"},
        {"/file.cpp", "/file.cpp"},
        {"dir/sub/", "sub/"},
        {"dir/x/", "x/"},
        {"dir/xy/", "xy/"},
        {"abcd/e", "abcd/e"},
        {"", ""},
        {"plain.cpp", "plain.cpp"},
    };
    for (const auto& c : cases) EXPECT_EQ(Exception(c.file, 0, "K").getFile(0), c.stored) << c.file;
    EXPECT_EQ(Exception("f", 0, "K").getLine(0), "0");
}

TEST(Exception, ValueTexts)
{
    const struct {
        double value;
        // Doubles get six significant digits, so 999999.5 rounds up to 1e+06 while 100000 is still
        // written out.
        const char* text;
    } doubles[] = {{0.1, "0.1"},     {100000, "100000"}, {1000000, "1e+06"}, {999999.5, "1e+06"},
                   {0.00001, "1e-05"}, {2.5, "2.5"},       {3.0, "3"}};
    for (const auto& c : doubles) EXPECT_EQ(Exception("f", 1, "K", "V", c.value).getParamSecond(0, 0), c.text);

    EXPECT_EQ(Exception("f", 1, "K", "S", std::set<int>{3, 1, 2}).getParamSecond(0, 0), "1,2,3");
    const Exception emptySet("f", 1, "K", "S", std::set<int>{});
    // An empty set still makes a parameter, one whose text is empty.
    ASSERT_EQ(emptySet.nParams(0), 1);
    EXPECT_EQ(emptySet.getParamSecond(0, 0), "");
    EXPECT_EQ(Exception("f", 1, "K", "U", 1234567ul).getParamSecond(0, 0), "1234567");
    EXPECT_EQ(Exception("f", 1, "K", "I", -42, "d").getParamSecond(0, 0), "-42");
}

TEST(Exception, UnsignedLongIgnoresGlobalGrouping)
{
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        // The character of value 3 asks for groups of three digits, so a stream following this
        // locale would write 1.234.567.
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    const Exception e("f", 1, "K", "U", 1234567ul);
    std::locale::global(previous);
    EXPECT_EQ(e.getParamSecond(0, 0), "1234567");
}

TEST(Exception, WideTextsNarrowed)
{
    // 233 fits into one byte and is kept as 0xE9; 8364 does not fit and becomes '?'. The former
    // content of out is replaced, not extended.
    const std::wstring wide{L'a', wchar_t(233), wchar_t(8364)};
    std::string out = "old";
    Exception::truncateTo8BitChars(wide, out);
    EXPECT_EQ(out, std::string("a\xE9?"));

    // One wide text after the key is the detail; a name followed by a wide text makes a parameter.
    EXPECT_EQ(Exception("f", 1, "K", wide).getDetail(0), "a\xE9?");
    EXPECT_EQ(Exception("f", 1, "K", "N", wide).getParamSecond(0, 0), "a\xE9?");
    Exception e;
    e.add("f", 1, std::wstring(L"Wide_key"));
    EXPECT_EQ(e.getMessage(0), "Wide_key");
    EXPECT_EQ(e.nParams(0), 0);
    EXPECT_EQ(e.getDetail(0), "");
}

TEST(Exception, ParameterLists)
{
    // A parameter list keeps its order and repeated names, unlike a map: both entries called "A"
    // survive.
    const Exception ints("f", 1, "K", Exception::IntParams{{"A", 1}, {"A", 2}});
    ASSERT_EQ(ints.nParams(0), 2);
    EXPECT_EQ(ints.getParamFirst(0, 1), "A");
    EXPECT_EQ(ints.getParamSecond(0, 1), "2");
    EXPECT_EQ(Exception("f", 1, "K", Exception::IntParams{}).nParams(0), 0);

    Exception e("f", 1, "K", Exception::DoubleParams{{"X", 0.5}, {"Y", 1e7}}, "d");
    EXPECT_EQ(e.getParamSecond(0, 1), "1e+07");
    EXPECT_EQ(e.getDetail(0), "d");
    e.add("f", 2, "L", Exception::Params{{"S", "t"}});
    e.add("f", 3, "M", Exception::ULongParams{{"U", 5ul}}, "x");
    EXPECT_EQ(e.getDepth(), 3);
    EXPECT_EQ(e.getParamSecond(1, 0), "t");
    EXPECT_EQ(e.getParamSecond(0, 0), "5");
}

TEST(Exception, TextOutput)
{
    Exception e("f", 1, "Inner");
    e.add("f", 2, "Outer", Exception::Params{{"A", "1"}, {"B", "2"}}, "more");
    // Each level prints its key, then its parameters on one line, then its detail. Lines with
    // nothing to show are left out, so "Inner" takes a single line.
    EXPECT_EQ(e.toString(), "Outer\nA: 1, B: 2\nmore\nInner\n");
    std::ostringstream os;
    os << e;
    EXPECT_EQ(os.str(), e.toString());
}
