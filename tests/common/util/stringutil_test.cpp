/*
 * Tests the string helpers: trimming, conversion between text and bool, int, double, complex and
 * wide strings, tokenizing, replacing, escaping and padding. Number parsing comes in two forms:
 * the is... functions return false on bad text, while the parse... functions throw an exception
 * with a specific key.
 */
#include "tqutil/stringutil.h"

#include "thrown.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace vnutil;

TEST(StringUtil, Trim)
{
    EXPECT_EQ(trim("  \t abc \r\n"), "abc");
    EXPECT_EQ(trim("   "), "");
    // The explicit length keeps the null characters in the string; they are trimmed like blanks.
    // The no-break space below is not.
    EXPECT_EQ(trim(std::string("\0x\0", 3)), "x");
    EXPECT_EQ(trim("\xA0x"), "\xA0x");
    EXPECT_EQ(trim(std::wstring(L"\u00A0x ")), std::wstring(L"\u00A0x"));
    EXPECT_EQ(trim(std::wstring(L" \t")), L"");
}

TEST(StringUtil, Bool)
{
    bool value = false;
    EXPECT_TRUE(isBool("  TRUE ", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(isBool("False", value));
    EXPECT_FALSE(value);
    for (const char* text : {"yes", "1", "t", "truee", ""}) {
        // Reset before each text, so that a failed conversion that still wrote false would be
        // noticed.
        value = true;
        EXPECT_FALSE(isBool(text, value)) << text;
        EXPECT_TRUE(value);
    }
    const auto e = thrownBy([] { parseBool("yes"); });
    EXPECT_TRUE(e.is("Cannot_convert_to_bool"));
    EXPECT_EQ(e.getParamFirst(0, 0), "Value");
    EXPECT_EQ(e.getParamSecond(0, 0), "yes");
}

TEST(StringUtil, Int)
{
    const struct {
        const char* text;
        int value;
    } accepted[] = {{"007", 7}, {"+5", 5}, {"-0", 0}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}, {" 42 ", 42}};
    for (const auto& c : accepted) {
        int value = 99;
        EXPECT_TRUE(isInt(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(parseInt(c.text), c.value);
    }
    // Out-of-range values must fail and not wrap: 2147483648 is one above INT_MAX, and 4294967296
    // would become 0 in 32 bits.
    for (const char* text : {"2147483648", "4294967296", "99999999999", "1e3", "1.0", "0x10", "1 000", "", "-", "+-1"}) {
        int value = 99;
        EXPECT_FALSE(isInt(text, value)) << text;
        EXPECT_EQ(value, 99);
    }
    const auto e = thrownBy([] { parseInt(" x "); });
    EXPECT_TRUE(e.is("Cannot_convert_to_int"));
    // The exception carries the text as passed in, blanks included.
    EXPECT_EQ(e.getParamSecond(0, 0), " x ");
}

TEST(StringUtil, HexInt)
{
    EXPECT_EQ(parseHexInt("ff"), 255);
    EXPECT_EQ(parseHexInt("0x1A"), 26);
    // Hex parsing is laxer than parseInt: it stops at the first other character, so 1Azz gives 26.
    // Eight F digits set all 32 bits, which is -1. Zero is refused just like text without digits.
    EXPECT_EQ(parseHexInt("1Azz"), 26);
    EXPECT_EQ(parseHexInt("FFFFFFFF"), -1);
    for (const char* text : {"0", "zz", ""}) EXPECT_TRUE(thrownBy([&] { parseHexInt(text); }).is("Cannot_convert_to_int"));
}

TEST(StringUtil, Double)
{
    const struct {
        const char* text;
        double value;
    } accepted[] = {{"1.5", 1.5},       {" -2e-3 ", -2e-3}, {"1.5d-3", 0.0015}, {"2D10", 2e10}, {".5", 0.5},
                    {"0x1p4", 16},      {"0x10", 16},       {"1e-999", 0},      {"-Inf", -INFINITY},
                    {"INFINITY", INFINITY}, {"1e999", INFINITY}};
    for (const auto& c : accepted) {
        double value = 0;
        EXPECT_TRUE(isDouble(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double value = 0;
    for (const char* text : {"nan", "-NaN", "NAN(abc)"}) {
        EXPECT_TRUE(isDouble(text, value));
        // NaN compares unequal even to itself, so these texts cannot sit in the table above.
        EXPECT_TRUE(std::isnan(value));
    }
    for (const char* text : {"1,5", "1.5x", "e5", "d5", "", "  "}) EXPECT_FALSE(isDouble(text, value)) << text;
    const auto e = thrownBy([] { parseDouble("abc"); });
    EXPECT_TRUE(e.is("Cannot_convert_to_double"));
    // Unlike the bool and int failures, this one has no parameter holding the text.
    EXPECT_EQ(e.nParams(0), 0);
}

TEST(StringUtil, DoubleIgnoresNumericLocale)
{
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!german) GTEST_SKIP() << "no locale with a decimal comma installed";
    double value = 0;
    const bool ok = isDouble("1.25", value);
    const std::string text = toString(0.5);
    // The locale is process-wide, so it is set back before the results are checked and before
    // other tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 1.25);
    EXPECT_EQ(text, "0.5");
}

TEST(StringUtil, NumberTexts)
{
    EXPECT_EQ(toString(-17), "-17");
    EXPECT_EQ(toString(INT_MIN), "-2147483648");
    EXPECT_EQ(toString(18446744073709551615ul), "18446744073709551615");
    const struct {
        double value;
        const char* text;
    } doubles[] = {{1, "1"},
                   {0.1, "0.10000000000000001"},
                   {100, "100"},
                   {1e21, "1e+21"},
                   {-0.0, "-0"},
                   {-INFINITY, "-inf"},
                   {INFINITY, "inf"},
                   {vnGetNaN(), "nan"},
                   {-vnGetNaN(), "-nan"}};
    for (const auto& c : doubles) EXPECT_EQ(toString(c.value), c.text);

    using C = std::complex<double>;
    // A zero part is left out, unless both are zero. A NaN imaginary part still gets a plus sign.
    EXPECT_EQ(toString(C(0, 0)), "0");
    EXPECT_EQ(toString(C(0, -1)), "-1*i");
    EXPECT_EQ(toString(C(0, 3)), "3*i");
    EXPECT_EQ(toString(C(1, 2)), "1+2*i");
    EXPECT_EQ(toString(C(1, -2)), "1-2*i");
    EXPECT_EQ(toString(C(2, vnGetNaN())), "2+nan*i");
    EXPECT_EQ(toString(C(vnGetNaN(), 0)), "nan");
}

TEST(StringUtil, WideAndNarrow)
{
    // Only the low byte of each wide character survives, so 0x20AC becomes 0xAC and the conversion
    // loses information.
    EXPECT_EQ(toString(std::wstring{0x41, 0xE9, 0x20AC}), std::string("\x41\xE9\xAC"));
    EXPECT_EQ(toWString("abc"), L"abc");
    EXPECT_EQ(toWString(""), L"");
}

TEST(StringUtil, Tokenize)
{
    std::vector<std::string> tokens{"keep"};
    // Tokens are appended to what the vector already holds, and empty ones between or around
    // delimiters are dropped.
    tokenize("  a,,b ;c  ", tokens, " ,;");
    EXPECT_EQ(tokens, (std::vector<std::string>{"keep", "a", "b", "c"}));
    std::vector<std::string> none;
    tokenize("", none, ",");
    tokenize(",,,", none, ",");
    EXPECT_TRUE(none.empty());
    // Without delimiters the whole text is one token.
    tokenize("a b", none, "");
    EXPECT_EQ(none, std::vector<std::string>{"a b"});
}

TEST(StringUtil, ReplaceEscapePad)
{
    std::string text = "a-b-c";
    // Only the first match is replaced; the result tells whether there was one. An empty pattern
    // matches at the start, so the replacement is put in front.
    EXPECT_TRUE(replaceString(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    EXPECT_FALSE(replaceString(text, "x", "y"));
    EXPECT_TRUE(replaceString(text, "", ">"));
    EXPECT_EQ(text, ">a+b-c");

    // Only the five XML special characters are escaped; control and non-ASCII bytes pass through
    // unchanged.
    EXPECT_EQ(xmlEscape("<a & \"b\" 'c'>\x01\xFF"), "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;\x01\xFF");
    // The padding counts characters, not bytes: each no-break space takes two bytes in UTF-8, so 3
    // gives six bytes.
    EXPECT_EQ(getNoBreakPadding(3), "\xC2\xA0\xC2\xA0\xC2\xA0");
    EXPECT_EQ(getNoBreakPadding(0), "");
    EXPECT_EQ(getNoBreakPadding(-1), "");
}
