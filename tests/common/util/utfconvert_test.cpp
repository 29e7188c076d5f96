/*
 * Checks the converters between UTF-8, UTF-16 and UTF-32 and the test of a single UTF-8 sequence.
 * run hands a converter two cursors and two ends and returns an Outcome; expectOutcome compares
 * its code, its count of source units read and the units written. The cursors matter as much as
 * the code: on a stop the source cursor stays at the character that was not converted, which lets
 * a caller empty the target and call again.
 */
#include "tqutil/utfconvert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using U8 = std::vector<unsigned char>;
using U16 = std::vector<unsigned short>;
using U32 = std::vector<unsigned long>;

// Outcome of one call: the code, how far each cursor moved and what was written.
template <typename To>
struct Outcome {
    UtfConversionResult code;
    std::size_t read;
    std::vector<To> written;
};

// Runs a converter over the source into a target of room units; both buffers are
// exactly sized so that any access past their ends shows under the address sanitizer.
template <typename From, typename To>
Outcome<To> run(UtfConversionResult (*convert)(const From**, const From*, To**, To*, int),
                const std::vector<From>& source, std::size_t room, int mode)
{
    const std::vector<From> in(source);
    std::vector<To> target(room);
    const From* s = in.data();
    To* t = target.data();
    // The converter moves s and t through their addresses while the ends stay fixed. With an empty
    // source or a room of 0, begin and end are equal, so nothing may be read or written there.
    const UtfConversionResult code = convert(&s, in.data() + in.size(), &t, target.data() + target.size(), mode);
    return {code, static_cast<std::size_t>(s - in.data()), std::vector<To>(target.data(), t)};
}

template <typename To>
void expectOutcome(const Outcome<To>& got, UtfConversionResult code, std::size_t read, const std::vector<To>& written)
{
    EXPECT_EQ(got.code, code);
    EXPECT_EQ(got.read, read);
    EXPECT_EQ(got.written, written);
}

// For the cases in which strict and lenient mode must agree.
constexpr int modes[] = {UTF_STRICT, UTF_LENIENT};

}  // namespace

TEST(UtfConvert, RoundTripOfWellFormedText)
{
    // The same five characters in three forms: 7 units, 14 bytes and 5 code points. They cover the
    // UTF-8 lengths from one to four bytes and the last code point, and a target room of 32 is
    // enough for each form.
    const U16 utf16 = {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF};
    const U8 utf8 = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF};
    const U32 utf32 = {'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF};
    for (int mode : modes) {
        expectOutcome(run(convertUtf16ToUtf8, utf16, 32, mode), UTF_OK, utf16.size(), utf8);
        expectOutcome(run(convertUtf8ToUtf16, utf8, 32, mode), UTF_OK, utf8.size(), utf16);
        expectOutcome(run(convertUtf16ToUtf32, utf16, 32, mode), UTF_OK, utf16.size(), utf32);
        expectOutcome(run(convertUtf32ToUtf16, utf32, 32, mode), UTF_OK, utf32.size(), utf16);
        expectOutcome(run(convertUtf8ToUtf32, utf8, 32, mode), UTF_OK, utf8.size(), utf32);
        expectOutcome(run(convertUtf32ToUtf8, utf32, 32, mode), UTF_OK, utf32.size(), utf8);
        // An empty source moves nothing.
        expectOutcome(run(convertUtf8ToUtf16, U8{}, 0, mode), UTF_OK, 0, U16{});
        // The target has no room either, yet the code is UTF_OK: room matters once there is a
        // character to write.
        expectOutcome(run(convertUtf32ToUtf8, U32{}, 0, mode), UTF_OK, 0, U8{});
    }
}

TEST(UtfConvert, Utf16SurrogateErrors)
{
    for (int mode : modes) {
        // A high surrogate cut off by the end of the source.
        expectOutcome(run(convertUtf16ToUtf32, U16{'a', 0xD83D}, 8, mode), UTF_SOURCE_EXHAUSTED, 1, U32{'a'});
        // The second half could still follow, so even strict mode reports an exhausted source, not
        // an illegal one, and the cursor waits on the high surrogate at index 1.
        expectOutcome(run(convertUtf16ToUtf8, U16{'a', 0xD83D}, 8, mode), UTF_SOURCE_EXHAUSTED, 1, U8{'a'});
    }
    // Strict mode stops on an unpaired surrogate and leaves the cursor on it. Lenient mode passes
    // it on like an ordinary value, which takes three bytes in UTF-8: 0xDC00 becomes ED B0 80.
    expectOutcome(run(convertUtf16ToUtf32, U16{0xDC00}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 0, U32{});
    expectOutcome(run(convertUtf16ToUtf8, U16{'a', 0xDC00}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 1, U8{'a'});
    expectOutcome(run(convertUtf16ToUtf32, U16{0xD800, 'b'}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 0, U32{});
    expectOutcome(run(convertUtf16ToUtf32, U16{0xDC00}, 8, UTF_LENIENT), UTF_OK, 1, U32{0xDC00});
    expectOutcome(run(convertUtf16ToUtf8, U16{0xDC00}, 8, UTF_LENIENT), UTF_OK, 1, U8{0xED, 0xB0, 0x80});
    expectOutcome(run(convertUtf16ToUtf32, U16{0xD800, 'b'}, 8, UTF_LENIENT), UTF_OK, 2, U32{0xD800, 'b'});
}

TEST(UtfConvert, IllFormedUtf8StopsOnTheLeadInBothModes)
{
    // Shorter rows are padded with zeros, and the copy loop below ends at the first zero, so a row
    // cannot hold a zero byte of its own.
    const unsigned char illFormed[][5] = {
        {0xC0, 0x80},                    // overlong
        {0xE0, 0x80, 0x80},              // overlong
        {0xED, 0xA0, 0x80},              // a surrogate
        {0xF4, 0x90, 0x80, 0x80},        // past 0x10FFFF
        {0xF8, 0x88, 0x80, 0x80, 0x80},  // five bytes
        {0x80},                          // stray continuation
        {0xC3, 0x28},                    // missing continuation
    };
    for (int mode : modes) {
        for (const auto& bad : illFormed) {
            U8 source = {'a'};
            for (int i = 0; i < 5 && bad[i] != 0; ++i) source.push_back(bad[i]);
            // One unit read and just 'a' written prove that the conversion stopped on the lead and
            // did not skip ahead to this 'z'.
            source.push_back('z');
            expectOutcome(run(convertUtf8ToUtf16, source, 16, mode), UTF_SOURCE_ILLEGAL, 1, U16{'a'});
            expectOutcome(run(convertUtf8ToUtf32, source, 16, mode), UTF_SOURCE_ILLEGAL, 1, U32{'a'});
        }
        // A sequence cut off by the end of the source.
        expectOutcome(run(convertUtf8ToUtf16, U8{'a', 0xE2, 0x82}, 8, mode), UTF_SOURCE_EXHAUSTED, 1, U16{'a'});
        expectOutcome(run(convertUtf8ToUtf32, U8{0xF0, 0x9F, 0x98}, 8, mode), UTF_SOURCE_EXHAUSTED, 0, U32{});
    }
}

TEST(UtfConvert, Utf32OutOfRangeAndSurrogates)
{
    // Past 0x10FFFF: recorded as illegal while the conversion goes on.
    for (int mode : modes)
        expectOutcome(run(convertUtf32ToUtf8, U32{0x110000, 'b'}, 8, mode), UTF_SOURCE_ILLEGAL, 2,
                      U8{0xEF, 0xBF, 0xBD, 'b'});
    // Towards UTF-16, strict mode writes nothing for 0x110000 but still goes on to 'b', while
    // lenient mode writes 0xFFFD and reports UTF_OK. The UTF-8 output above has the replacement in
    // both modes.
    expectOutcome(run(convertUtf32ToUtf16, U32{0x110000, 'b'}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 2, U16{'b'});
    expectOutcome(run(convertUtf32ToUtf16, U32{0x110000, 'b'}, 8, UTF_LENIENT), UTF_OK, 2, U16{0xFFFD, 'b'});
    // A later target stop overrides the recorded code.
    expectOutcome(run(convertUtf32ToUtf16, U32{0x110000, 'b', 'c'}, 1, UTF_STRICT), UTF_TARGET_EXHAUSTED, 2,
                  U16{'b'});

    // A surrogate, unlike a value past 0x10FFFF, ends a strict conversion at once: one unit read,
    // not two. Lenient mode replaces it in UTF-16 but encodes it as three bytes in UTF-8.
    expectOutcome(run(convertUtf32ToUtf16, U32{'a', 0xDC00}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 1, U16{'a'});
    expectOutcome(run(convertUtf32ToUtf16, U32{'a', 0xDC00}, 8, UTF_LENIENT), UTF_OK, 2, U16{'a', 0xFFFD});
    expectOutcome(run(convertUtf32ToUtf8, U32{'a', 0xD800}, 8, UTF_STRICT), UTF_SOURCE_ILLEGAL, 1, U8{'a'});
    expectOutcome(run(convertUtf32ToUtf8, U32{'a', 0xD800}, 8, UTF_LENIENT), UTF_OK, 2, U8{'a', 0xED, 0xA0, 0x80});
}

TEST(UtfConvert, TargetTooSmallStopsBeforeTheCharacter)
{
    for (int mode : modes) {
        // One unit is left after 'a' and the pair needs two, so neither half is written and the
        // source cursor stays in front of the character.
        expectOutcome(run(convertUtf32ToUtf16, U32{'a', 0x1F600}, 2, mode), UTF_TARGET_EXHAUSTED, 1, U16{'a'});
        expectOutcome(run(convertUtf8ToUtf16, U8{'a', 0xF0, 0x9F, 0x98, 0x80}, 2, mode), UTF_TARGET_EXHAUSTED, 1,
                      U16{'a'});
        expectOutcome(run(convertUtf16ToUtf32, U16{'a', 0xD83D, 0xDE00}, 1, mode), UTF_TARGET_EXHAUSTED, 1,
                      U32{'a'});
        expectOutcome(run(convertUtf16ToUtf8, U16{'a', 0xD83D, 0xDE00}, 4, mode), UTF_TARGET_EXHAUSTED, 1, U8{'a'});
        expectOutcome(run(convertUtf32ToUtf8, U32{0x20AC}, 2, mode), UTF_TARGET_EXHAUSTED, 0, U8{});
        expectOutcome(run(convertUtf8ToUtf32, U8{'a', 'b'}, 1, mode), UTF_TARGET_EXHAUSTED, 1, U32{'a'});
        expectOutcome(run(convertUtf16ToUtf8, U16{'a'}, 0, mode), UTF_TARGET_EXHAUSTED, 0, U8{});
    }
}

TEST(UtfConvert, ConversionContinuesWhereItStopped)
{
    const U16 source = {'a', 0xD83D, 0xDE00, 0x20AC, 'z'};
    const unsigned short* s = source.data();
    const unsigned short* end = s + source.size();
    U8 collected;
    // Four bytes hold the longest UTF-8 sequence, so each pass can move on. With three, 0x1F600
    // would never fit and the loop would not end.
    unsigned char chunk[4];
    UtfConversionResult code;
    do {
        // t starts over in the chunk while s keeps its place. The passes write 'a', then the four
        // bytes of the pair, then the three bytes of 0x20AC plus 'z', and the last one returns
        // UTF_OK.
        unsigned char* t = chunk;
        code = convertUtf16ToUtf8(&s, end, &t, chunk + 4, UTF_STRICT);
        collected.insert(collected.end(), chunk, t);
    } while (code == UTF_TARGET_EXHAUSTED);
    EXPECT_EQ(code, UTF_OK);
    EXPECT_EQ(collected, (U8{'a', 0xF0, 0x9F, 0x98, 0x80, 0xE2, 0x82, 0xAC, 'z'}));
}

TEST(UtfConvert, ValidUtf8Sequence)
{
    // The rows sit on both sides of each border: E0 A0 against E0 9F and F0 90 against F0 8F
    // (overlong), ED 9F against ED A0 (surrogates), F4 8F against F4 90 (past 0x10FFFF).
    const struct {
        U8 bytes;
        bool valid;
    } cases[] = {
        {{'a'}, true},
        {{0xC2, 0x80}, true},
        {{0xE0, 0xA0, 0x80}, true},
        {{0xED, 0x9F, 0xBF}, true},
        {{0xF0, 0x90, 0x80, 0x80}, true},
        {{0xF4, 0x8F, 0xBF, 0xBF}, true},
        {{0xC1, 0xBF}, false},
        {{0xE0, 0x9F, 0x80}, false},
        {{0xED, 0xA0, 0x80}, false},
        {{0xF0, 0x8F, 0x80, 0x80}, false},
        {{0xF4, 0x90, 0x80, 0x80}, false},
        {{0xF5, 0x80, 0x80, 0x80}, false},
        {{0xE2, 0x82, 0x28}, false},
        {{0xE2, 0x82}, false},  // incomplete before the end
        {{0x80}, false},
        {{0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}, false},
    };
    for (const auto& c : cases) {
        const U8 bytes(c.bytes);
        EXPECT_EQ(isValidUtf8Sequence(bytes.data(), bytes.data() + bytes.size()), c.valid)
            << testing::PrintToString(c.bytes);
    }
}

// The leads with narrower bounds for their second byte still need a continuation byte there:
// an ASCII byte after them is never swallowed.
TEST(UtfConvert, SecondByteBelowContinuationRangeIsIllFormedAfterEveryLead)
{
    // After ED and F4 the second byte has a lower ceiling, 0x9F and 0x8F, and the 0x41, 0x00 and
    // 0x7F used here lie below it. A test of the ceiling alone would let them through; the floor
    // of 0x80 must hold too.
    const U8 illFormed[] = {
        {0xE0, 0x41, 0x80},       {0xED, 0x41, 0x80},       {0xED, 0x00, 0x80},
        {0xF0, 0x41, 0x80, 0x80}, {0xF4, 0x41, 0x80, 0x80}, {0xF4, 0x7F, 0x80, 0x80},
        {0xC2, 0x41},             {0xE1, 0x41, 0x80},
    };
    for (const U8& bad : illFormed) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_FALSE(isValidUtf8Sequence(bad.data(), bad.data() + bad.size()));
        U8 source = {'a'};
        source.insert(source.end(), bad.begin(), bad.end());
        for (int mode : modes) {
            expectOutcome(run(convertUtf8ToUtf16, source, 16, mode), UTF_SOURCE_ILLEGAL, 1, U16{'a'});
            expectOutcome(run(convertUtf8ToUtf32, source, 16, mode), UTF_SOURCE_ILLEGAL, 1, U32{'a'});
        }
    }
}
