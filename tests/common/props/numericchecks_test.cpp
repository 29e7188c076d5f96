/*
 * Runs the numeric checks through three operations of their common base: parsing a value in place,
 * handing out a default, and describing the accepted values. The parsing tests feed tables of
 * cases to one helper, which compares the text form of the value before and after the call. The
 * default and description tests loop over tables of their own. Each table row names or builds its
 * check, and a check shared by several rows must give results that do not depend on values it
 * parsed earlier.
 */
#include "tqutil/numericchecks.h"

#include "shownvalue.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>

using proptest::shown;
using namespace vnbase;

namespace {

using Cplx = std::complex<double>;

// One row of a parsing table. A refusing row leaves expected empty, because the helper then
// compares against given instead.
struct ParseCase {
    const char* label;
    std::shared_ptr<Check> check;
    vnboost::any given;
    bool accepted;
    vnboost::any expected;  // what the value holds afterwards
};

// Returns the base pointer so that checks of different classes fit into one table column and are
// called through the common interface. The arguments are deduced, so a braced pair would not
// compile here and complex values have to be written as Cplx(...).
template <typename C, typename... Args>
std::shared_ptr<Check> make(Args... args)
{
    return std::make_shared<C>(args...);
}

// Checks the verdict and the value together: an accepted value must have been converted, a refused
// one must be exactly as it was. For example, "42" becomes the int 42, while "4x" stays the string
// "4x".
void expectParses(const ParseCase& c)
{
    // parse rewrites its argument, so it gets a copy and c.given stays available for the
    // comparison below.
    vnboost::any value = c.given;
    EXPECT_EQ(c.check->parse(value), c.accepted) << c.label;
    // Comparing text forms makes the held type count as well as the number, and it lets a NaN row
    // match although NaN never equals itself.
    EXPECT_EQ(shown(value), shown(c.accepted ? c.expected : c.given)) << c.label;
}

TEST(NumericChecks, IntegerChecksTakeIntsIntegralDoublesAndIntegerTexts)
{
    const auto anyInt = make<ChkInt>();
    const auto oneToTen = make<ChkIntInterval>(1, 10);
    // Bounds in the wrong order are accepted at construction and describe an empty interval: no x
    // satisfies 5 <= x <= 1, so even 3 is refused.
    const auto reversed = make<ChkIntInterval>(5, 1);
    // Among numeric types just int and double are taken: 3L, 3.0f and a complex with zero
    // imaginary part are refused although their values are whole. The limits are tested at 2^31,
    // where -2147483648.0 still fits an int and 2147483648.0 is one too large. The minimum is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit an int, and the any
    // would then hold a wider type.
    const ParseCase cases[] = {
        {"int", anyInt, 5, true, 5},
        {"integral double", anyInt, 3.0, true, 3},
        {"negative integral", anyInt, -7.0, true, -7},
        {"fraction", anyInt, 3.5, false, {}},
        {"NaN", anyInt, vnGetNaN(), false, {}},
        {"above int range", anyInt, 3e9, false, {}},
        {"int minimum", anyInt, -2147483648.0, true, -2147483647 - 1},
        {"just above int maximum", anyInt, 2147483648.0, false, {}},
        {"text", anyInt, std::string("42"), true, 42},
        {"bad text", anyInt, std::string("4x"), false, {}},
        {"complex", anyInt, Cplx(1, 0), false, {}},
        {"float", anyInt, 3.0f, false, {}},
        {"long", anyInt, 3L, false, {}},
        {"empty", anyInt, vnboost::any(), false, {}},
        {"lower bound", oneToTen, 1, true, 1},
        {"upper bound", oneToTen, 10, true, 10},
        {"below", oneToTen, 0, false, {}},
        {"above", oneToTen, 11, false, {}},
        {"integral double in range", oneToTen, 10.0, true, 10},
        {"integral double out of range", oneToTen, 11.0, false, {}},
        {"text in range", oneToTen, std::string("5"), true, 5},
        {"text out of range", oneToTen, std::string("11"), false, {}},
        {"reversed bounds", reversed, 3, false, {}},
    };
    for (const auto& c : cases)
        expectParses(c);
}

TEST(NumericChecks, RealChecksTakeIntsDoublesAndRealTexts)
{
    const auto real = make<ChkDouble>();
    const auto closed = make<ChkDoubleInterval>(0.0, 1.0);
    const auto openClosed = make<ChkDoubleOpenClosedInterval>(0.0, 1.0);
    const auto open = make<ChkDoubleOpenInterval>(0.0, 1.0);
    // Both ends are inclusive, so an infinite bound admits infinity itself, which the interval
    // from 0 to 1 refuses.
    const auto unbounded = make<ChkDoubleInterval>(-vnGetInf(), vnGetInf());
    // An accepted int is stored as a double, so later typed reads find one type. NaN passes the
    // plain check but fails each interval it is tried on. At an open end the bound itself is
    // refused in either type: 0 and 0.0 both fail for 0 < x <= 1, while the int 1 is accepted as
    // 1.0.
    const ParseCase cases[] = {
        {"int becomes double", real, 2, true, 2.0},
        {"double", real, 0.5, true, 0.5},
        {"NaN", real, vnGetNaN(), true, vnGetNaN()},
        {"text", real, std::string("1.5"), true, 1.5},
        {"bad text", real, std::string("abc"), false, {}},
        {"float", real, 0.5f, false, {}},
        {"empty", real, vnboost::any(), false, {}},
        {"closed lower", closed, 0.0, true, 0.0},
        {"closed upper", closed, 1.0, true, 1.0},
        {"closed int", closed, 0, true, 0.0},
        {"closed NaN", closed, vnGetNaN(), false, {}},
        {"closed infinity", closed, vnGetInf(), false, {}},
        {"closed text out of range", closed, std::string("2"), false, {}},
        {"open-closed lower", openClosed, 0.0, false, {}},
        {"open-closed int lower", openClosed, 0, false, {}},
        {"open-closed int upper", openClosed, 1, true, 1.0},
        {"open lower", open, 0.0, false, {}},
        {"open upper", open, 1.0, false, {}},
        {"open inside", open, 0.5, true, 0.5},
        {"open NaN", open, vnGetNaN(), false, {}},
        {"infinite bounds", unbounded, vnGetInf(), true, vnGetInf()},
        {"reversed bounds", make<ChkDoubleInterval>(1.0, 0.0), 0.5, false, {}},
    };
    for (const auto& c : cases)
        expectParses(c);
}

TEST(NumericChecks, ComplexCheckTakesNumbersAndStreamNotation)
{
    // The argument is the default of the check. Parsing does not fall back on it: the empty value
    // in the last row is refused rather than replaced by zero.
    const auto cplx = make<ChkDcmplx>(Cplx(0, 0));
    // The text must match completely. Stream extraction would by default skip blanks and would
    // stop after the 3 in "3i", so a check that merely tried to extract a number would let these
    // rows through.
    const ParseCase cases[] = {
        {"pair", cplx, std::string("(1,2)"), true, Cplx(1, 2)},
        {"negative imaginary", cplx, std::string("(1,-2)"), true, Cplx(1, -2)},
        {"real alone", cplx, std::string("3"), true, Cplx(3, 0)},
        {"real in parentheses", cplx, std::string("(2.5)"), true, Cplx(2.5, 0)},
        {"blank after comma", cplx, std::string("(1, 2)"), false, {}},
        {"leading blank", cplx, std::string(" 3"), false, {}},
        {"trailing blank", cplx, std::string("3 "), false, {}},
        {"imaginary unit", cplx, std::string("3i"), false, {}},
        {"int", cplx, 2, true, Cplx(2, 0)},
        {"double", cplx, -0.5, true, Cplx(-0.5, 0)},
        {"complex", cplx, Cplx(1, 1), true, Cplx(1, 1)},
        {"empty", cplx, vnboost::any(), false, {}},
    };
    for (const auto& c : cases)
        expectParses(c);
}

TEST(NumericChecks, AnyCheckKeepsEverything)
{
    const auto anything = make<ChkAny>();
    // Even an empty value counts as accepted here, and a long, which the integer check refuses,
    // keeps its type.
    for (const vnboost::any& given : {vnboost::any(), vnboost::any(3L), vnboost::any(std::string("x"))})
        expectParses({"any", anything, given, true, given});
}

TEST(NumericChecks, DefaultsAreWrittenAsStored)
{
    // With bounds, a leading extra argument is the default: (20, 1, 10) means default 20 in 1..10,
    // while (1, 10) gives bounds and no default. Defaults are not tested against the bounds, so 20
    // comes back as it is, and so does 0.0 for an interval open at 0.
    const struct {
        const char* label;
        std::shared_ptr<Check> check;
        bool has;
        vnboost::any expected;
    } cases[] = {
        {"int without", make<ChkInt>(), false, {}},
        {"int with", make<ChkInt>(4), true, 4},
        {"interval default outside", make<ChkIntInterval>(20, 1, 10), true, 20},
        {"interval without", make<ChkIntInterval>(1, 10), false, {}},
        {"reversed interval", make<ChkIntInterval>(3, 5, 1), true, 3},
        {"double without", make<ChkDouble>(), false, {}},
        {"double with", make<ChkDouble>(0.5), true, 0.5},
        {"closed", make<ChkDoubleInterval>(2.0, 0.0, 1.0), true, 2.0},
        {"open-closed", make<ChkDoubleOpenClosedInterval>(0.0, 0.0, 1.0), true, 0.0},
        {"open", make<ChkDoubleOpenInterval>(0.25, 0.0, 1.0), true, 0.25},
        {"open without", make<ChkDoubleOpenInterval>(0.0, 1.0), false, {}},
        {"complex", make<ChkDcmplx>(Cplx(1, -1)), true, Cplx(1, -1)},
        {"any", make<ChkAny>(), false, {}},
    };
    for (const auto& c : cases) {
        // The marker string shows that a check without a default returns false and does not write
        // to its argument.
        vnboost::any value = std::string("untouched");
        EXPECT_EQ(c.check->getDefault(value), c.has) << c.label;
        EXPECT_EQ(shown(value), c.has ? shown(c.expected) : "string:untouched") << c.label;
    }
}

TEST(NumericChecks, DescriptionsReplaceTheText)
{
    // Bounds are printed with enough digits to tell doubles apart, so 0.1 appears as
    // 0.10000000000000001 while 2.5, which is exact in binary, stays short. A default is not
    // mentioned in the text.
    const struct {
        std::shared_ptr<Check> check;
        const char* text;
    } cases[] = {
        {make<ChkAny>(), "Anything."},
        {make<ChkInt>(3), "An integer."},
        {make<ChkIntInterval>(1, 10), "An integer in the interval 1 <= x <= 10."},
        {make<ChkIntInterval>(0, -5, 5), "An integer in the interval -5 <= x <= 5."},
        {make<ChkDouble>(), "A real number."},
        {make<ChkDoubleInterval>(0.1, 2.5), "A real number in the interval 0.10000000000000001 <= x <= 2.5."},
        {make<ChkDoubleOpenClosedInterval>(0.0, 1.0), "A real number in the interval 0 < x <= 1."},
        {make<ChkDoubleOpenInterval>(0.0, 1.0), "A real number in the interval 0 < x < 1."},
        {make<ChkDoubleInterval>(0.0, vnGetInf()), "A real number in the interval 0 <= x <= inf."},
        {make<ChkDcmplx>(Cplx()), "A complex number."},
    };
    for (const auto& c : cases) {
        // Starts with content so that appending instead of replacing would fail the comparison.
        std::string text = "old content";
        c.check->typeDescr(text);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
