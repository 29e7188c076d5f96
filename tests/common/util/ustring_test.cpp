/*
 * Checks how a UTF-16 string class turns bytes, UTF-8, code units and code points into stored
 * units, and how it gives them back as UTF-8, ASCII, substrings and single characters. In the
 * table-driven tests, fromUnits builds a text from raw units, the call under test runs, and
 * unitsOf or an output string is compared with the table. Two measures run side by side: code
 * units, where a surrogate pair counts two, and characters, where it counts one. Capacity includes
 * the slot of the closing zero unit.
 */
#include "tqutil/ustring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vnbase::UString;
using Units = std::vector<unsigned short>;

namespace {

// Copies by unit count, not up to the first zero, so a text with zeros inside is compared whole.
Units unitsOf(const UString& s)
{
    return Units(s.getCodeUnits(), s.getCodeUnits() + s.getCodeUnitCount());
}

// Goes through assign with a pointer and a count, which stores the units as they are. The
// zero-terminated constructor would repair an unpaired high surrogate: {'a', 0xD83D} stays as it
// is here but becomes {'a', 0xFFFD} there.
UString fromUnits(const Units& units)
{
    UString s("");
    s.assign(units.data(), units.size());
    return s;
}

// The zero-terminated form of units, for the constructors that take one.
Units terminated(Units units)
{
    units.push_back(0);
    return units;
}

std::string ustringBytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

void expectTerminated(const UString& s)
{
    EXPECT_GT(s.getCapacity(), s.getCodeUnitCount());
    EXPECT_EQ(s[s.getCodeUnitCount()], 0);
}

}  // namespace

TEST(UString, NarrowConstructorsTakeAsciiAndReplaceOtherBytes)
{
    // The literal is split because a hex escape takes every hex digit that follows: an 'e' right
    // after 9F would be read as part of it.
    const std::string word = "gr\xC3\xBC\xC3\x9F"  // two letters in UTF-8: four bytes
                             "e";
    const Units expected = {'g', 'r', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 'e'};
    const UString fromString(word);
    EXPECT_EQ(unitsOf(fromString), expected);
    EXPECT_EQ(fromString.getCapacity(), word.size() + 1);
    EXPECT_EQ(unitsOf(UString(word.c_str())), expected);
    expectTerminated(fromString);

    // The explicit length 5 puts the zero byte inside the std::string. The text ends at that zero
    // with two units, while the capacity still comes from the full size: 5 + 1 = 6.
    const UString cut(std::string("ab\0cd", 5));
    EXPECT_EQ(unitsOf(cut), (Units{'a', 'b'}));
    EXPECT_EQ(cut.getCapacity(), 6u);
    expectTerminated(cut);

    UString decoded("");
    EXPECT_TRUE(decoded.initUtf8(word));
    EXPECT_EQ(unitsOf(decoded), (Units{'g', 'r', 0xFC, 0xDF, 'e'}));
}

TEST(UString, Utf16ConstructorRepairsUnpairedHighSurrogates)
{
    // A high surrogate without a low one becomes 0xFFFD. In the fifth row the first 0xD800 takes
    // the second one with it, so 0xDC00 is left alone and stays.
    const struct {
        Units in;
        Units out;
    } cases[] = {
        {{'a', 0xD83D, 0xDE00, 'b'}, {'a', 0xD83D, 0xDE00, 'b'}},
        {{0xD83D, 'x', 'y'}, {0xFFFD, 'y'}},  // the unit after the high surrogate goes with it
        {{'a', 0xD83D}, {'a', 0xFFFD}},
        {{0xDC00, 'a'}, {0xDC00, 'a'}},  // lone low surrogates stay
        {{0xD800, 0xD800, 0xDC00}, {0xFFFD, 0xDC00}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const Units in = terminated(c.in);
        const UString s(in.data());
        EXPECT_EQ(unitsOf(s), c.out);
        // The capacity follows the input, not the repaired text: {0xD83D, 'x', 'y'} ends as two
        // units in a buffer of four.
        EXPECT_EQ(s.getCapacity(), c.in.size() + 1);
        expectTerminated(s);
    }
}

TEST(UString, CodePointConstructor)
{
    // The list ends at the 0. For 0x1F600 the pair comes from 0x1F600 - 0x10000 = 0xF600: the
    // upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200, give 0xDE00. The lone surrogate
    // 0xDC00 becomes 0xFFFD.
    const unsigned long cps[] = {0x41, 0x1F600, 0xDC00, 0xFF01, 0};
    const UString s(cps);
    EXPECT_EQ(unitsOf(s), (Units{0x41, 0xD83D, 0xDE00, 0xFFFD, 0xFF01}));
    EXPECT_EQ(s.getCodeUnitCount(), 5u);
    EXPECT_EQ(s.getCapacity(), 6u);
    EXPECT_EQ(s.length(), 4);
    const unsigned long none[] = {0};
    EXPECT_EQ(UString(none).getCodeUnitCount(), 0u);
    expectTerminated(UString(none));
}

TEST(UString, InitUtf8)
{
    // ok is the return value of initUtf8, and true does not mean that nothing was replaced: C0, C1
    // and F5 yield 0xFFFD and still return true. After a broken sequence, reading resumes at the
    // byte that did not fit, so E2 28 A1 keeps the 0x28 and the stray A1 gets a 0xFFFD of its own.
    const struct {
        std::string in;
        Units out;
        bool ok;
    } cases[] = {
        {"abc", {'a', 'b', 'c'}, true},
        {ustringBytes({0xF0, 0x9F, 0x98, 0x80}), {0xD83D, 0xDE00}, true},
        {ustringBytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC}), {0xE9, 0x20AC}, true},
        {ustringBytes({0xC0, 0x80}), {0xFFFD, 0xFFFD}, false},  // C0 alone keeps true, the stray 80 does not
        {ustringBytes({0xC1, 'a'}), {0xFFFD, 'a'}, true},
        {ustringBytes({0xF5, 'a'}), {0xFFFD, 'a'}, true},
        {ustringBytes({0xF8, 'a'}), {0xFFFD, 'a'}, false},
        {ustringBytes({0xE2, 0x28, 0xA1}), {0xFFFD, 0x28, 0xFFFD}, false},
        {ustringBytes({0xE2, 0x82, 'x'}), {0xFFFD, 'x'}, false},  // two bytes consumed
        {ustringBytes({0xC3, 'x'}), {0xFFFD, 'x'}, false},
        {ustringBytes({0xF0, 0x9F, 0x98, 'x'}), {0xFFFD, 'x'}, false},
        {ustringBytes({0xF0, 0x9F, 'x'}), {0xFFFD, 'x'}, false},
        {ustringBytes({0xF0, 0x9F, 0x98}), {0xFFFD}, false},  // cut off by the end
        {ustringBytes({0x80, 0x80, 0x80}), {0xFFFD, 0xFFFD, 0xFFFD}, false},
        {ustringBytes({0xED, 0xA0, 0x80}), {0xD800}, true},  // no surrogate check
        {std::string("a\0b", 3), {'a'}, true},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        // Starts with sixteen units so that leftovers of the old text or its larger buffer would
        // show: the capacity must come out as the new count plus one.
        UString s("previous content");
        EXPECT_EQ(s.initUtf8(c.in), c.ok) << testing::PrintToString(c.in);
        EXPECT_EQ(unitsOf(s), c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(s.getCapacity(), c.out.size() + 1);
        expectTerminated(s);
        const UString viaConstructor(reinterpret_cast<const unsigned char*>(c.in.c_str()));
        EXPECT_EQ(unitsOf(viaConstructor), c.out);
    }
}

TEST(UString, Utf8OutputEndsWithNul)
{
    // The size of the output includes the closing zero byte, hence the explicit lengths. An
    // unpaired high surrogate ends the output and returns false, so the 'b' and 'c' after it are
    // not written. 0x7FF and 0x800 sit on the border between two and three bytes.
    const struct {
        Units in;
        std::string out;
        bool ok;
    } cases[] = {
        {{'a', 'b', 'c'}, std::string("abc\0", 4), true},
        {{0xE9, 0x20AC}, ustringBytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0}), true},
        {{0xD83D, 0xDE00}, ustringBytes({0xF0, 0x9F, 0x98, 0x80, 0}), true},
        {{0xDC00}, ustringBytes({0xED, 0xB0, 0x80, 0}), true},  // lone low surrogate as three bytes
        {{'a', 0xD83D}, std::string("a\0", 2), false},
        {{'a', 0xD83D, 'b', 'c'}, std::string("a\0", 2), false},
        {{0x7FF, 0x800}, ustringBytes({0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0}), true},
        {{}, std::string("\0", 1), true},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(fromUnits(c.in).getUtf8Str(out), c.ok);
        EXPECT_EQ(out, c.out);
    }
}

TEST(UString, AsciiOutput)
{
    // One question mark stands for a whole character, so a surrogate pair gives one, and a
    // replacement makes the result false. No zero byte is added here, unlike in getUtf8Str.
    const struct {
        Units in;
        std::string out;
        bool ok;
    } cases[] = {
        {{'a', 'b'}, "ab", true},
        {{0xE9}, "?", false},
        {{'x', 0xD83D, 0xDE00, 'y'}, "x?y", false},
        {{0xDC00, 'y'}, "?y", false},
        {{}, "", true},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(fromUnits(c.in).getAsciiString(out), c.ok);
        EXPECT_EQ(out, c.out);
    }
}

TEST(UString, CharacterIndices)
{
    const UString s = fromUnits({'a', 0xD83D, 0xDE00, 'b'});
    EXPECT_EQ(s.length(), 3);
    // Position 3 equals length() and maps to 4, the unit count, so the end of the text is a valid
    // position.
    const unsigned long unitIdxOfChar[] = {0, 1, 3, 4};
    for (unsigned long pos = 0; pos < 4; ++pos) EXPECT_EQ(s.getCodeUnitIdxFor(pos), unitIdxOfChar[pos]);
    const unsigned long charPosOfUnit[] = {0, 1, 2, 2, 3};  // an index inside a pair counts the pair
    for (unsigned long idx = 0; idx < 5; ++idx) EXPECT_EQ(s.getCharPosForCodeUnitIdx(idx), charPosOfUnit[idx]);

    // Start and count are in characters: one character from position 1 is two units, and the
    // capacity is 2 + 1.
    const UString sub(s, 1, 1);
    EXPECT_EQ(unitsOf(sub), (Units{0xD83D, 0xDE00}));
    EXPECT_EQ(sub.getCapacity(), 3u);
    expectTerminated(sub);
    EXPECT_EQ(unitsOf(UString(s, 2, 1)), Units{'b'});
    EXPECT_EQ(unitsOf(UString(s, 0, 3)), unitsOf(s));
    EXPECT_EQ(UString::calcCodeUnits(s, 0, 2), 3u);

    EXPECT_EQ(fromUnits({0xD800, 'a'}).length(), 2);  // lone high surrogates count, lone low ones do not
    EXPECT_EQ(fromUnits({0xDC00, 'a'}).length(), 1);
    // length() ends at the zero unit although the text holds three units; getCodeUnitCount() is
    // the measure of what is stored.
    EXPECT_EQ(fromUnits({'a', 0, 'b'}).length(), 1);
}

TEST(UString, AssignAppendReserve)
{
    UString s("abc");
    EXPECT_EQ(s.getCapacity(), 4u);
    s.append(0x41);  // capacity exactly count + 1: must grow before writing
    EXPECT_EQ(unitsOf(s), (Units{'a', 'b', 'c', 'A'}));
    EXPECT_EQ(s.getCapacity(), 5u);
    s.append(0x1F600);
    EXPECT_EQ(unitsOf(s), (Units{'a', 'b', 'c', 'A', 0xD83D, 0xDE00}));
    expectTerminated(s);

    // The source is the string's own buffer, which may be replaced while it grows; the six units
    // must still be copied intact.
    s.append(s);
    EXPECT_EQ(s.getCodeUnitCount(), 12u);
    EXPECT_EQ(unitsOf(UString(s, 5, 5)), unitsOf(UString(s, 0, 5)));
    expectTerminated(s);

    // The argument leaves out the closing zero, so 100 gives 101. The smaller request that follows
    // changes nothing.
    s.reserve(100);
    EXPECT_EQ(s.getCapacity(), 101u);
    s.reserve(50);
    EXPECT_EQ(s.getCapacity(), 101u);
    s.assign(UString("xy"));  // fits: capacity stays
    EXPECT_EQ(unitsOf(s), (Units{'x', 'y'}));
    EXPECT_EQ(s.getCapacity(), 101u);
    s.assign(s);
    EXPECT_EQ(unitsOf(s), (Units{'x', 'y'}));

    const Units withZero = {'a', 0, 'b'};
    UString t("");
    t.assign(withZero.data(), withZero.size());
    EXPECT_EQ(unitsOf(t), withZero);
    EXPECT_EQ(t.getCapacity(), 4u);
    expectTerminated(t);

    UString copy(t);
    EXPECT_EQ(unitsOf(copy), withZero);
    copy = UString("longer than before");
    EXPECT_EQ(copy, UString("longer than before"));
    EXPECT_EQ(UString().getCodeUnitCount(), 0u);
}

TEST(UString, Equality)
{
    EXPECT_EQ(UString("ab"), UString("ab"));
    EXPECT_NE(UString("ab"), UString("abc"));
    EXPECT_NE(UString("ab"), UString("ac"));
    // Equal counts compare up to the first 0 unit of the left side only.
    EXPECT_EQ(fromUnits({'a', 0, 'x'}), fromUnits({'a', 0, 'y'}));
    // The zero itself is compared before the walk ends: 0 against 'b' makes the texts differ.
    EXPECT_NE(fromUnits({'a', 0}), fromUnits({'a', 'b'}));
}

TEST(UString, StaticHelpers)
{
    const Units pair = terminated({'a', 0xE9, 0x20AC, 0xD83D, 0xDE00});
    EXPECT_EQ(UString::calcCodeUnits(pair.data()), 5u);
    EXPECT_EQ(UString::calcUtf8CodeUnits(pair.data()), 1u + 2 + 4 + 5);
    // One unit each for 'a' and C3 A9 and two for the four-byte sequence make 4, without the
    // closing zero.
    const std::string utf8 = ustringBytes({'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0});
    EXPECT_EQ(UString::calcCodeUnits(reinterpret_cast<const unsigned char*>(utf8.data())), 4u);

    EXPECT_TRUE(UString::check(pair.data()));
    EXPECT_TRUE(UString::check(terminated({0xDC00}).data()));
    EXPECT_FALSE(UString::check(terminated({0xD83D, 'a'}).data()));
    EXPECT_FALSE(UString::check(terminated({'a', 0xD83D}).data()));
    EXPECT_TRUE(UString::check(pair.data(), 5));
    EXPECT_FALSE(UString::check(pair.data(), 4));  // cuts the pair
    EXPECT_TRUE(UString::check(pair.data(), 0));

    EXPECT_EQ(UString::utf16ToUtf32(0xD83D, 0xDE00), 0x1F600u);
    // The highest code point: (0x3FF << 10) + 0x3FF + 0x10000 = 0x10FFFF.
    EXPECT_EQ(UString::utf16ToUtf32(0xDBFF, 0xDFFF), 0x10FFFFu);
    const unsigned long cps[] = {0x10000, 0x1F600, 0x10FFFF};
    for (unsigned long cp : cps) {
        unsigned short high, low;
        UString::utf32ToUtf16(cp, high, low);
        EXPECT_EQ(UString::utf16ToUtf32(high, low), cp);
    }
}

TEST(UString, IteratorWalksBothWays)
{
    const UString s = fromUnits({'a', 0xD83D, 0xDE00, 'b'});
    // The constructor already reads the character at unit 0, so getChar() works before the first
    // next().
    UString::const_iterator it(s, 0);
    EXPECT_EQ(it.getChar(), 'a');
    EXPECT_EQ(it.peek(), 0x1F600u);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getChar(), 0x1F600u);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getChar(), 'b');
    EXPECT_EQ(it.peek(), 0u);
    EXPECT_FALSE(it.next());
    EXPECT_EQ(it.getChar(), 0u);

    UString::const_iterator back(s, 99);  // clamped to the last unit
    const unsigned long backward[] = {'b', 0x1F600, 'a'};
    for (unsigned long expected : backward) {
        // prev() reads the character that ends at the position. The position starts behind 'b', so
        // the first step gives 'b' once more.
        ASSERT_TRUE(back.prev());
        EXPECT_EQ(back.getChar(), expected);
    }
    EXPECT_FALSE(back.prev());
    EXPECT_EQ(back.getChar(), 0u);

    const UString other("xyz");
    UString::const_iterator onOther(other, 0);
    onOther = UString::const_iterator(s, 0);  // copies position and character only
    EXPECT_EQ(onOther.getChar(), 'a');
    // The iterator still walks "xyz": it took over position 1, and unit 1 there is 'y'.
    ASSERT_TRUE(onOther.next());
    EXPECT_EQ(onOther.getChar(), 'y');
}

TEST(UString, IteratorStartPositions)
{
    // position is the unit index just past the character read. Starting on either half of a pair
    // reads the whole pair, so units 1 and 2 both give position 3. The rows with current 0 found
    // no character to read at unitIdx.
    const struct {
        Units text;
        unsigned long unitIdx;
        unsigned long position;
        unsigned long current;
    } cases[] = {
        {{'a', 'b'}, 1, 2, 'b'},
        {{'a', 0xD83D, 0xDE00}, 1, 3, 0x1F600},
        {{'a', 0xD83D, 0xDE00}, 2, 3, 0x1F600},
        {{'a', 0xD83D}, 1, 1, 0},  // unpaired
        {{0xDC00, 'a'}, 0, 1, 0},
        {{}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const UString s = fromUnits(c.text);
        const UString::const_iterator it(s, c.unitIdx);
        EXPECT_EQ(it.getPosition(), c.position);
        EXPECT_EQ(it.getChar(), c.current);
    }

    const UString ab("ab");
    UString::const_iterator it(ab, 1);
    const unsigned long backward[] = {'b', 'a'};
    for (unsigned long expected : backward) {
        ASSERT_TRUE(it.prev());
        EXPECT_EQ(it.getChar(), expected);
    }
    EXPECT_FALSE(it.prev());
}

// An unpaired high surrogate is one character wherever characters are counted, as in length():
// positions up to length() stay inside the text. Each text is exactly sized, so an over-read
// shows under the address sanitizer.
TEST(UString, UnpairedHighSurrogateIsOneCharacter)
{
    // In the third row the first 0xDBFF stands alone and the second pairs with 0xDC00: (0x3FF <<
    // 10) + 0x10000 = 0x10FC00. Character 1 therefore spans units 1 and 2.
    const struct {
        Units text;
        std::vector<unsigned long> unitIdxOfChar;  // for every position 0 .. length()
        std::string ascii;
        std::vector<unsigned long> forward;  // the iterator's characters from unit 0 on (0: unpaired there)
    } cases[] = {
        {{'a', 0xD800}, {0, 1, 2}, "a?", {'a', 0xD800}},
        {{0xD800, 'b'}, {0, 1, 2}, "?b", {0, 'b'}},
        {{0xDBFF, 0xDBFF, 0xDC00}, {0, 1, 3}, "??", {0, 0x10FC00}},
        {{0xD800, 0xD800}, {0, 1, 2}, "??", {0, 0xD800}},
        {{'x', 0xD83D, 0xDE00, 0xD83D}, {0, 1, 3, 4}, "x??", {'x', 0x1F600, 0xD83D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const UString s = fromUnits(c.text);
        const auto length = static_cast<unsigned long>(s.length());
        // Fatal on a mismatch, because the loops below index the table by position.
        ASSERT_EQ(length + 1, c.unitIdxOfChar.size());
        for (unsigned long pos = 0; pos <= length; ++pos) {
            EXPECT_EQ(s.getCodeUnitIdxFor(pos), c.unitIdxOfChar[pos]);
            EXPECT_EQ(s.getCharPosForCodeUnitIdx(c.unitIdxOfChar[pos]), pos);
        }
        for (unsigned long pos = 0; pos < length; ++pos) {
            const UString one(s, pos, 1);
            EXPECT_EQ(one.length(), 1);
            EXPECT_EQ(UString::calcCodeUnits(s, pos, 1), c.unitIdxOfChar[pos + 1] - c.unitIdxOfChar[pos]);
        }
        EXPECT_EQ(unitsOf(UString(s, 0, length)), c.text);
        std::string ascii;
        EXPECT_FALSE(s.getAsciiString(ascii));
        EXPECT_EQ(ascii, c.ascii);
        std::vector<unsigned long> forward;
        UString::const_iterator it(s, 0);
        // The constructor's character is taken before the loop. It is 0 for an unpaired high
        // surrogate at the start, while next() delivers one as its raw value: {0xD800, 0xD800}
        // gives {0, 0xD800}.
        forward.push_back(it.getChar());
        while (it.next()) forward.push_back(it.getChar());
        EXPECT_EQ(forward, c.forward);
    }
}
