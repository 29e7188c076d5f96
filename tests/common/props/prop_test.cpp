/*
 * Exercises a property set that maps names to values of arbitrary type, each value being either
 * valid or merely given and waiting for a check. The set methods store a valid value under the
 * exact name, the init methods complete the name against a process-wide registry and store a given
 * value, and check turns a given value into a valid one. Typed reads serve valid values of exactly
 * the requested type. The later tests cover copying against sharing, the stability of stored
 * values and the order of names. Since the registry outlives each test, names are registered at
 * the start of the tests that need them.
 */
#include "tqutil/prop.h"

#include "propfailure.h"
#include "shownvalue.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/ustring.h"

#include "tqarray/array.h"
#include "tqarray/sparse.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vnbase;
using proptest::paramsOf;
using proptest::shown;

namespace {

using Strings = std::vector<std::string>;

// Registers the names of one test with an integer check, once per process.
void registerInts(const Strings& names)
{
    // The init methods and construction from texts refuse names that are not registered, so this
    // has to run before them. Names written through the set methods need no registration.
    for (const auto& name : names)
        Prop::setCheckGlobal(name, new ChkInt());
}

// Expects the read to fail with the name exactly as the caller passed it, whether the entry is
// absent or just not yet validated.
void expectNotGiven(const std::function<void()>& read, const std::string& name)
{
    const auto e = thrownBy(read);
    EXPECT_TRUE(e.is("Property_not_given"));
    EXPECT_EQ(paramsOf(e), (proptest::Params{{"Property", name}}));
}

TEST(Prop, SetValuesAreValidAndGivenValuesWaitForTheirCheck)
{
    registerInts({"ptest.n"});
    Prop p;
    p.setInt("ptest.n", 3);
    EXPECT_TRUE(p.got("ptest.n"));
    EXPECT_EQ(p.getInt("ptest.n"), 3);

    // Giving a value replaces the valid 3 and takes the validity away, so both typed and untyped
    // reads fail until the check has run. The unchecked read is the one way here to see the
    // waiting 4.
    p.initInt("ptest.n", 4);
    EXPECT_FALSE(p.got("ptest.n"));
    EXPECT_FALSE(p.isInt("ptest.n"));
    expectNotGiven([&] { p.getInt("ptest.n"); }, "ptest.n");
    expectNotGiven([&] { p.getAny("ptest.n"); }, "ptest.n");
    EXPECT_EQ(shown(p.getAnyUnchecked("ptest.n")), "int:4");

    // The false asks for no default to be filled in. The registered integer check accepts the 4
    // and marks it valid.
    p.check("ptest.n", false);
    EXPECT_TRUE(p.isInt("ptest.n"));
    EXPECT_EQ(p.getInt("ptest.n"), 4);

    expectNotGiven([&] { p.getInt("absent"); }, "absent");
    expectNotGiven([&] { p.getAnyUnchecked("absent"); }, "absent");
    EXPECT_TRUE(p.getPropNames() == Strings{"ptest.n"});
}

TEST(Prop, TypedReadsDemandTheExactType)
{
    Prop p;
    p.setInt("x", 2);
    EXPECT_EQ(p.getInt("x"), 2);
    // Reads do not convert: an int 2 is not served as the double 2.0.
    auto e = thrownBy([&] { p.getDouble("x"); });
    EXPECT_TRUE(e.is("Internal_error_property_processing"));
    EXPECT_EQ(e.getDetail(0), "get<>: Property \"x\" does not have type double");

    // An empty value can be stored as a valid one. The name then counts as present, yet it has no
    // type, so each typed read or test on it fails.
    p.setany("empty", vnboost::any());
    EXPECT_TRUE(p.got("empty"));
    EXPECT_TRUE(p.getAny("empty").empty());
    EXPECT_FALSE(p.isInt("empty"));
    e = thrownBy([&] { p.get<int>("empty"); });
    EXPECT_EQ(e.getDetail(0), "get<>: Property \"empty\" does not have type int");

    p.set("sparse", Sparse::eye(2, 2));
    EXPECT_EQ(p.get<Sparse>("sparse").getNnz(), 2u);
    e = thrownBy([&] { p.getInt("sparse"); });
    EXPECT_EQ(e.getDetail(0), "get<>: Property \"sparse\" does not have type int");
    e = thrownBy([&] { p.get<Sparse>("x"); });
    EXPECT_EQ(e.getDetail(0), "get<>: Property \"x\" does not have type Sparse");

    // The pointer is null, which does not matter: the mismatch is between rank 1 and rank 2 in the
    // pointer's type. The expected text follows the runtime spelling of the type, with 2ul for the
    // rank.
    p.set("arr", std::shared_ptr<Array<double, 1>>());
    e = thrownBy([&] { p.getArray2DDouble("arr"); });
    EXPECT_EQ(e.getDetail(0), "get<>: Property \"arr\" does not have type std::shared_ptr<Array<double, 2ul> >");
}

// Stores one value per type under a name of its own, reads the values back, and then runs the type
// tests against all the names.
TEST(Prop, EachTypedAccessorKeepsItsOwnType)
{
    const auto array2 = std::make_shared<Array<double, 2>>(2, 2);
    Prop p;
    p.setInt("int", 1);
    p.setDouble("double", 1.5);
    p.setDcmplx("dcmplx", {1, 2});
    p.setString("string", "s");
    p.setWString("wstring", L"w");
    p.setVectorString("vstring", {"a", "b"});
    p.setVectorWString("vwstring", {L"a"});
    p.setVector2DString("v2dstring", {{"a"}, {"b", "c"}});
    p.setVectorInt("vint", {1, 2});
    p.setVector2Int("v2int", {{1}, {2, 3}});
    p.setVectorDouble("vdouble", {0.5});
    p.setVector2Double("v2double", {{0.5}, {}});
    p.setArray2DDouble("array2", array2);
    p.set("prop", std::make_shared<Prop>());
    // A null pointer still has a type, so isSolution must answer true for it below.
    p.set("solution", std::shared_ptr<Solution>());
    const auto sparse = std::make_shared<std::vector<Sparse>>(1);
    p.set("sparse", sparse);

    EXPECT_EQ(p.getDouble("double"), 1.5);
    EXPECT_EQ(p.getDcmplx("dcmplx"), std::complex<double>(1, 2));
    EXPECT_EQ(p.getString("string"), "s");
    EXPECT_EQ(p.getWString("wstring"), L"w");
    EXPECT_EQ(p.getVectorString("vstring"), (Strings{"a", "b"}));
    EXPECT_EQ(p.getVectorWString("vwstring"), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(p.getVector2DString("v2dstring")[1][1], "c");
    EXPECT_EQ(p.getVectorInt("vint"), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.getVector2Int("v2int")[1][1], 3);
    EXPECT_EQ(p.getVectorDouble("vdouble"), std::vector<double>{0.5});
    EXPECT_EQ(p.getVector2Double("v2double").size(), 2u);
    EXPECT_EQ(p.getArray2DDouble("array2"), array2);
    EXPECT_EQ(p.getVectorSparse("sparse"), sparse);
    // Equal addresses show that the reference accessor and getAny both refer to the stored value
    // and not to a copy.
    EXPECT_EQ(&p.getVector2IntReference("v2int"),
              vnboost::any_cast<std::vector<std::vector<int>>>(&p.getAny("v2int")));

    using Test = bool (Prop::*)(const std::string&) const;
    // Pairs each type test with the one name it must accept. Names such as "wstring" or "v2double"
    // own no test in this table and must be rejected by all of them.
    const struct {
        Test test;
        const char* owner;
    } tests[] = {
        {&Prop::isInt, "int"},       {&Prop::isDouble, "double"},         {&Prop::isDcmplx, "dcmplx"},
        {&Prop::isString, "string"}, {&Prop::isVectorString, "vstring"},  {&Prop::isVectorInt, "vint"},
        {&Prop::isVector2Int, "v2int"}, {&Prop::isVectorDouble, "vdouble"}, {&Prop::isArray2DDouble, "array2"},
        {&Prop::isProp, "prop"},     {&Prop::isSolution, "solution"},
    };
    // Runs the full cross product, 11 tests on 16 names, so a test that also accepted a related
    // type, such as a nested vector, would show up. An absent name answers false instead of
    // throwing.
    for (const auto& t : tests) {
        for (const auto& name : p.getPropNames())
            EXPECT_EQ((p.*t.test)(name), name == t.owner) << t.owner << " tested on " << name;
        EXPECT_FALSE((p.*t.test)("absent"));
    }
}

TEST(Prop, InitialisersCompleteTheNameAndLeaveFailuresWithoutTrace)
{
    registerInts({"ptest.alpha", "ptest.beta"});
    Prop p;
    // The name is lower-cased and then completed, so the value lands under "ptest.alpha". Reads do
    // not complete names, which is why the abbreviation itself is reported as not given.
    p.initDouble("PTEST.AL", 1.5);
    EXPECT_EQ(p.getPropNames(), Strings{"ptest.alpha"});
    EXPECT_EQ(shown(p.getAnyUnchecked("ptest.alpha")), "double:1.5");
    expectNotGiven([&] { p.getAnyUnchecked("PTEST.AL"); }, "PTEST.AL");

    // Completion happens before anything is stored. No registered name starts with "ptest.gamma"
    // and several start with "ptest.", so both calls throw and the list of names stays as it was.
    EXPECT_TRUE(thrownBy([&] { p.initInt("ptest.gamma", 1); }).is("Unknown_or_unsupported_property"));
    EXPECT_TRUE(thrownBy([&] { p.initInt("ptest.", 1); }).is("Non_unique_completion_of_property_name"));
    EXPECT_EQ(p.getPropNames(), Strings{"ptest.alpha"});

    p.setInt("ptest.beta", 1);
    // An abbreviation reaches an existing entry too: the valid 1 is replaced by a text that still
    // has to be checked.
    p.init("ptest.b", std::string("2"));
    EXPECT_FALSE(p.got("ptest.beta"));
}

TEST(Prop, ConstructionFromNameAndValueTexts)
{
    registerInts({"ptest.size", "ptest.sign"});
    // A single text has no partner, so the constructor throws before any pair is taken.
    const auto e = thrownBy([] { Prop({"ptest.size"}); });
    EXPECT_TRUE(e.is("Properties_and_values_must_come_in_pairs"));
    EXPECT_TRUE(paramsOf(e).empty());

    EXPECT_TRUE(Prop(Strings{}).getPropNames().empty());

    // Both spellings complete to "ptest.size", and the later pair wins, leaving "2". Values stay
    // unchecked strings, so even "-", which is no integer, is stored without complaint.
    Prop p({"ptest.siz", "1", "PTEST.SIZE", "2", "ptest.sig", "-"});
    EXPECT_EQ(p.getPropNames(), (Strings{"ptest.sign", "ptest.size"}));
    EXPECT_EQ(shown(p.getAnyUnchecked("ptest.size")), "string:2");
    EXPECT_FALSE(p.got("ptest.size"));

    // "ptest.si" is a prefix of both registered names, so the constructor fails in the same way as
    // an init method.
    EXPECT_TRUE(thrownBy([] { Prop({"ptest.si", "1"}); }).is("Non_unique_completion_of_property_name"));
}

TEST(Prop, RemovingEntries)
{
    // remove and clear both erase one entry here, and both accept an absent name without effect.
    // clearAll also works on a set that is already empty.
    Prop p;
    p.clearAll();
    p.setInt("a", 1);
    p.setInt("b", 2);
    p.setInt("c", 3);
    p.remove("absent");
    p.clear("absent");
    EXPECT_EQ(p.getPropNames(), (Strings{"a", "b", "c"}));
    p.remove("a");
    p.clear("c");
    EXPECT_EQ(p.getPropNames(), Strings{"b"});
    p.clearAll();
    EXPECT_TRUE(p.getPropNames().empty());
}

// Copy construction copies each held object. For a shared pointer that object is the pointer, so
// both sets then refer to one matrix or nested set, while vectors and arrays held by value get
// storage of their own.
TEST(Prop, CopiesDuplicateValuesButShareWhatIsHeldByPointer)
{
    const auto nested = std::make_shared<Prop>();
    const auto matrix = std::make_shared<Array<double, 2>>(2, 3);
    Array<double, 1> coords(3);
    coords.fill(0.5);
    Prop p;
    p.set("nested", nested);
    p.setArray2DDouble("matrix", matrix);
    p.setVectorInt("list", {1, 2, 3});
    p.setArrayDouble("coords", coords);
    p.setCheck("checked", new ChkInt());

    const Prop copy(p);
    EXPECT_EQ(vnboost::any_cast<std::shared_ptr<Prop>>(copy.getAny("nested")), nested);
    EXPECT_EQ(copy.getArray2DDouble("matrix"), matrix);
    const auto* own = vnboost::any_cast<std::vector<int>>(&copy.getAny("list"));
    EXPECT_NE(own, vnboost::any_cast<std::vector<int>>(&p.getAny("list")));
    EXPECT_EQ(*own, (std::vector<int>{1, 2, 3}));
    // The elements must live apart from the caller's array as well as from the one held in p, so
    // both data addresses are compared.
    const auto& copiedCoords = vnboost::any_cast<const Array<double, 1>&>(copy.getAny("coords"));
    EXPECT_NE(copiedCoords.data(), coords.data());
    using Coords = Array<double, 1>;
    EXPECT_NE(copiedCoords.data(), vnboost::any_cast<const Coords&>(p.getAny("coords")).data());
    EXPECT_EQ(copiedCoords[2], 0.5);
    // The instance check travels with the copy although no value was stored for it.
    EXPECT_EQ(copy.typeDescr("checked"), "An integer.\n");

    // After copying, adding to or removing from one set leaves the other unchanged.
    p.setInt("later", 1);
    p.remove("list");
    EXPECT_FALSE(copy.got("later"));
    EXPECT_TRUE(copy.got("list"));
}

// Unlike the copy constructor, assignment makes both objects handles to one set: b loses its own
// entry, and what is then written through b is visible in a.
TEST(Prop, AssignmentSharesTheSet)
{
    Prop a;
    Prop b;
    b.setInt("old", 1);
    b = a;
    EXPECT_FALSE(b.got("old"));
    b.setInt("x", 1);
    EXPECT_TRUE(a.got("x"));
}

// Merges another set into this one: entries missing from the source stay, and those with the same
// name take over the source's value, its state and its instance check.
TEST(Prop, CopyMergesEntriesOfTheOtherSet)
{
    registerInts({"ptest.merge"});
    Prop target;
    target.setInt("keep", 1);
    target.setInt("ptest.merge", 1);
    Prop source;
    source.initInt("ptest.merge", 2);
    source.setCheck("ptest.merge", new ChkDouble());
    source.setInt("extra", 3);

    target.copy(source);
    EXPECT_EQ(target.getPropNames(), (Strings{"extra", "keep", "ptest.merge"}));
    EXPECT_EQ(target.getInt("keep"), 1);
    // The valid 1 has been replaced by the given 2, which is unvalidated in the target just as it
    // was in the source.
    EXPECT_FALSE(target.got("ptest.merge"));
    // The copied ChkDouble decides, so the int 2 becomes 2.0. The registered integer check would
    // have left an int, and the typed read below would throw.
    target.check("ptest.merge", false);
    EXPECT_EQ(target.getDouble("ptest.merge"), 2.0);
    EXPECT_FALSE(source.got("ptest.merge"));
    // Merging a set into itself must not lose or duplicate entries.
    target.copy(target);
    EXPECT_EQ(target.getPropNames().size(), 3u);
}

TEST(Prop, WritingKeepsTheInstanceCheck)
{
    registerInts({"ptest.inst"});
    Prop p;
    p.setCheck("ptest.inst", new ChkVectorInt());
    // A check alone creates an entry: the name is listed, but there is no value to get.
    EXPECT_FALSE(p.got("ptest.inst"));
    EXPECT_EQ(p.getPropNames(), Strings{"ptest.inst"});
    // Neither a valid nor a given write may drop the instance check. It turns the int 5 into the
    // list {5}, whereas the registered integer check would leave a plain int and getVectorInt
    // would throw.
    p.setDouble("ptest.inst", 1.0);
    p.initInt("ptest.inst", 5);
    p.check("ptest.inst", false);
    EXPECT_EQ(p.getVectorInt("ptest.inst"), std::vector<int>{5});
}

TEST(Prop, UStringsAreBuiltFromTheLow16BitsUpToTheFirstZero)
{
    // Each code is cut to 16 bits before the test for zero. So 0x10041 gives 0x41, and 0x10000
    // becomes zero and ends the text at once, although the code itself is not zero.
    const struct {
        std::vector<int> codes;
        std::vector<unsigned short> units;
    } cases[] = {
        {{72, 105, 0, 33}, {72, 105}},
        {{0x10041, 0x20042}, {0x41, 0x42}},
        {{0x10000, 65}, {}},
        {{}, {}},
    };
    Prop p;
    std::vector<std::vector<int>> all;
    for (const auto& c : cases) {
        p.setVectorInt("codes", c.codes);
        const UString text = p.getUString("codes");
        EXPECT_EQ(std::vector<unsigned short>(text.getCodeUnits(), text.getCodeUnits() + text.getCodeUnitCount()),
                  c.units);
        all.push_back(c.codes);
    }
    // The same rows stored as a list of lists must give one text per row, with the empty ones
    // kept. Reading that list through the single-text accessor fails, because its type is not a
    // plain list of ints.
    p.setVector2Int("texts", all);
    const auto texts = p.getVectorUString("texts");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].getCodeUnitCount(), 2u);
    EXPECT_EQ(texts[0][1], 105);
    EXPECT_TRUE(thrownBy([&] { p.getUString("texts"); }).is("Internal_error_property_processing"));
}

}  // namespace

TEST(Prop, RewritingAValueOfTheSameTypeStaysApartFromCopies)
{
    registerInts({"ptest.rewritten"});
    Prop p;
    p.setDouble("x", 1.5);
    p.initDouble("ptest.rewritten", 2.0);
    // Taken while one value is valid and the other still waits, so that later writes to p can be
    // checked against both states.
    const Prop copy(p);
    p.setDouble("x", 2.5);
    p.setDouble("ptest.rewritten", 3.5);  // a given value becomes valid
    p.setInt("x", 7);       // another type replaces the value
    EXPECT_EQ(p.getInt("x"), 7);
    EXPECT_FALSE(p.isDouble("x"));
    EXPECT_EQ(p.getDouble("ptest.rewritten"), 3.5);
    EXPECT_EQ(copy.getDouble("x"), 1.5);
    EXPECT_FALSE(copy.got("ptest.rewritten"));
    // Entries found again after others were added and removed around them.
    for (int i = 0; i < 100; ++i)
        p.setInt("n" + std::to_string(i), i);
    // Removes the even numbers. The 50 odd ones plus "x" and "ptest.rewritten" make the 52 names
    // expected below.
    for (int i = 0; i < 100; i += 2)
        p.remove("n" + std::to_string(i));
    EXPECT_EQ(p.getInt("n51"), 51);
    EXPECT_FALSE(p.got("n50"));
    EXPECT_EQ(p.getPropNames().size(), 52u);
    const Prop again(p);
    EXPECT_EQ(again.getInt("n99"), 99);
    EXPECT_EQ(again.getDouble("ptest.rewritten"), 3.5);
}

TEST(Prop, ExactNamesFoundWhileEntriesComeAndGo)
{
    // Names of every length up to 40, many alike but for their last characters.
    Strings names{""};
    // The count of k's is i % 41 and the last letter depends on i / 41. Together they determine i,
    // so the 400 names are distinct, and with the empty name there are 401.
    for (int i = 0; i < 400; ++i)
        names.push_back(std::string(static_cast<std::size_t>(i % 41), 'k') + std::to_string(i % 7) +
                        static_cast<char>('a' + i / 41));
    Prop p;
    for (std::size_t i = 0; i < names.size(); ++i)
        p.setInt(names[i], static_cast<int>(i));
    // Removed in a scattered order; after every step each name is found exactly when it is held.
    std::vector<bool> held(names.size(), true);
    for (std::size_t step = 0; step < names.size(); ++step) {
        // 401 is prime and 263 is not a multiple of it, so the steps visit each index exactly
        // once: 0, 263, 125 and so on. A table size that shared a factor with 263 would repeat
        // some names and miss others.
        const std::size_t removed = step * 263 % names.size();
        p.remove(names[removed]);
        held[removed] = false;
        // A sweep over all names is costly, so it runs at every 37th step and after the last one.
        if (step % 37 != 0 && step + 1 != names.size())
            continue;
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_EQ(p.got(names[i]), held[i]) << "after " << step + 1 << " removals: \"" << names[i] << '"';
            // Finding the name is not enough: it must still lead to its own value after other
            // entries were removed.
            if (held[i]) {
                ASSERT_EQ(p.getInt(names[i]), static_cast<int>(i));
            }
        }
    }
    EXPECT_TRUE(p.getPropNames().empty());
    // Fills the emptied set again with every third name. The negated values cannot be mistaken for
    // leftovers of the first round, except for index 0.
    for (std::size_t i = 0; i < names.size(); i += 3)
        p.setInt(names[i], -static_cast<int>(i));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(p.got(names[i]), i % 3 == 0) << names[i];
    EXPECT_EQ(p.getInt(names[399]), -399);
}

TEST(Prop, HeldValuesStayInPlaceWhileOthersComeAndGo)
{
    Prop p;
    p.setVector2Int("held", {{1, 2}, {3}});
    // This reference is held across all the insertions and removals below and must remain usable,
    // so entries may not move in memory.
    const std::vector<std::vector<int>>& held = p.getVector2IntReference("held");
    // Enough entries to take several blocks of storage, half removed, the freed places filled again.
    for (int i = 0; i < 1000; ++i)
        p.setDouble("d" + std::to_string(i), i);
    for (int i = 0; i < 1000; i += 2)
        p.remove("d" + std::to_string(i));
    for (int i = 0; i < 600; ++i)
        p.setString("s" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x'), "v");
    EXPECT_EQ(&p.getVector2IntReference("held"), &held);
    EXPECT_EQ(held, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(p.getDouble("d999"), 999);
    EXPECT_FALSE(p.got("d998"));
    // One held list, 500 doubles with odd numbers and 600 strings give 1101.
    EXPECT_EQ(p.getPropNames().size(), 1101u);
    const Prop copy(p);
    EXPECT_EQ(copy.getPropNames(), p.getPropNames());
    // 599 % 40 is 39, hence the 39 trailing characters in the name.
    EXPECT_EQ(copy.getString("s599" + std::string(39, 'x')), "v");
}

TEST(Prop, NamesAreListedInByteOrder)
{
    Prop p;
    // The length is passed for "a\0" because a plain literal would end at the zero byte and merely
    // repeat "a". The zero byte is part of the name and sorts before "a\x01".
    for (const std::string& name : Strings{"b", "a", "ab", "\xC3\xA9", "B", "", std::string("a\0", 2), "a\x01"})
        p.setInt(name, 1);
    p.remove("B");
    p.setInt("A", 2);
    // Bytes compare as unsigned values, so capitals come before small letters and \xC3 comes after
    // all ASCII characters. A signed comparison would put it first.
    const Strings expected{"", "A", "a", std::string("a\0", 2), "a\x01", "ab", "b", "\xC3\xA9"};
    EXPECT_EQ(p.getPropNames(), expected);
    Prop merged;
    merged.setInt("aa", 3);
    merged.copy(p);
    Strings withMerged = expected;
    // "aa" belongs after "a\x01" at index 4 and before "ab" at index 5.
    withMerged.insert(withMerged.begin() + 5, "aa");
    EXPECT_EQ(merged.getPropNames(), withMerged);
}
