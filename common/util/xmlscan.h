#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The byte scans, comparisons and hash of the XML readers and writer.
namespace xmlscan {

// Character classes of the readers' scanning loops.
enum : unsigned char {
    special = 1,  // "&", CR and LF: a reference or a line end, taken one at a time
    space = 2,
    lessThan = 4,
    greaterThan = 8,
    slash = 16,
    equals = 32,
    doubleQuote = 64,
    apostrophe = 128,
};

struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses()
    {
        of[static_cast<unsigned char>('&')] = special;
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[static_cast<unsigned char>(c)] = space;
        of[static_cast<unsigned char>('\n')] |= special;
        of[static_cast<unsigned char>('\r')] |= special;
        of[static_cast<unsigned char>('<')] = lessThan;
        of[static_cast<unsigned char>('>')] = greaterThan;
        of[static_cast<unsigned char>('/')] = slash;
        of[static_cast<unsigned char>('=')] = equals;
        of[static_cast<unsigned char>('"')] = doubleQuote;
        of[static_cast<unsigned char>('\'')] = apostrophe;
    }
};

inline constexpr CharClasses classes;

inline unsigned char classOf(char c) { return classes.of[static_cast<unsigned char>(c)]; }

inline bool isSpace(char c) { return (classOf(c) & space) != 0; }

inline bool endsName(char c) { return (classOf(c) & (space | slash | greaterThan)) != 0; }

// The stream's bytes read at a time, and the least block of the stream pool's texts.
inline constexpr std::size_t blockSize = 1 << 16;
// Room after a block's bytes for the sixteen-byte loads of the scans.
inline constexpr std::size_t blockPadding = 16;

// The first byte in [p, end) equal to one of stops, or end; sixteen bytes at a time.
template <typename... Stops>
const char* findFirstOf(const char* p, const char* end, Stops... stops)
{
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)) | ...);
        if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    while (p < end && ((*p != stops) && ...)) ++p;
    return p;
}

// The n <= 8 bytes at p as one word, read without a call for any n.
[[gnu::always_inline]] inline std::uint64_t shortWord(const char* p, std::size_t n)
{
    if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return (static_cast<std::uint64_t>(first) << 32) | last;
    }
    if (n == 0) return 0;
    const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    return (byte(0) << 16) | (byte(n >> 1) << 8) | byte(n - 1);
}

[[gnu::always_inline]] inline std::uint32_t hashText(std::string_view text)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n > 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    h = (h ^ shortWord(p, n)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
    const std::size_t head = std::min<std::size_t>(a.size(), 8);
    if (shortWord(a.data(), head) != shortWord(b.data(), head)) return false;
    const std::size_t tail = a.size() - head;
    return shortWord(a.data() + head, tail) == shortWord(b.data() + head, tail);
}

// The first byte in [p, end) of one of the classes in stops or special, or end. Sixteen bytes
// at a time: the block has room for a load that starts before its end.
template <unsigned char stops>
[[gnu::always_inline]] inline const char* scanRun(const char* p, const char* end)
{
    constexpr unsigned char all = stops | special;
    while (p < end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        __m128i hits = is('&') | is('\n') | is('\r');
        // Every white space byte lies at or below the blank; the class table settles the rest.
        if constexpr ((all & space) != 0) hits |= _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
        if constexpr ((all & lessThan) != 0) hits |= is('<');
        if constexpr ((all & greaterThan) != 0) hits |= is('>');
        if constexpr ((all & slash) != 0) hits |= is('/');
        if constexpr ((all & equals) != 0) hits |= is('=');
        if constexpr ((all & doubleQuote) != 0) hits |= is('"');
        if constexpr ((all & apostrophe) != 0) hits |= is('\'');
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask == 0) {
            p += 16;
            continue;
        }
        const char* const found = p + __builtin_ctz(mask);
        if (found >= end) return end;
        if (classOf(*found) & all) return found;
        p = found + 1;
    }
    return end;
}

}  // namespace xmlscan
