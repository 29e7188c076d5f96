// The buffer converters between UTF-8, UTF-16 and UTF-32, with targets of every size from
// nothing up, and the UTF-8 sequence check; strict UTF-8 that converts comes back unchanged.
#include "fuzztarget.h"
#include "tqutil/utfconvert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runs one converter over the whole source in rounds. The cursor from lives outside the loop, so
// each round continues where the last one stopped, and only the units written before to are
// appended. The last round's status stays in result; a conversion that stops on bad input still
// returns what it had converted.
template <typename From, typename To, typename Convert>
std::vector<To> convert(const std::vector<From>& source, Convert conversion, int mode, UtfConversionResult& result)
{
    // Grows the target by one unit at a time from empty, then fast: continuing after
    // "target exhausted" is part of the contract.
    std::vector<To> converted;
    const From* from = source.data();
    const From* const end = source.data() + source.size();
    std::size_t room = 0;
    for (;;) {
        std::vector<To> target(room);
        To* to = target.data();
        result = conversion(&from, end, &to, target.data() + target.size(), mode);
        // Checked before the insert below, which reads up to to. With an empty source or no room,
        // start and end coincide, so the cursor may not move at all.
        if (from < source.data() || from > end || to < target.data() || to > target.data() + target.size())
            tqfuzz::broken("cursor outside its buffer");
        converted.insert(converted.end(), target.data(), to);
        if (result != UTF_TARGET_EXHAUSTED) return converted;
        // Room runs 0, 1, 2 up to 8, then jumps to four target units per source unit plus four: 3
        // source units give 16. The small steps make the target run out in the middle of
        // multi-unit characters.
        room = room < 8 ? room + 1 : 4 * source.size() + 4;
    }
}

// Copies the bytes in the machine's byte order and drops a tail too short for a unit: 7 bytes give
// one 4-byte unit. memcpy is used because the input need not be aligned for T.
template <typename T>
std::vector<T> unitsOf(const std::uint8_t* data, std::size_t size)
{
    std::vector<T> units(size / sizeof(T));
    for (std::size_t i = 0; i < units.size(); ++i) {
        T unit = 0;
        std::memcpy(&unit, data + i * sizeof(T), sizeof(T));
        units[i] = unit;
    }
    return units;
}

}  // namespace

TQ_FUZZ_TARGET(utf_convert)
{
    const std::vector<unsigned char> utf8(data, data + size);
    const auto utf16 = unitsOf<unsigned short>(data, size);
    auto utf32 = unitsOf<std::uint32_t>(data, size);
    // The UTF-32 converters take unsigned long, which can be wider than 32 bits, so four input
    // bytes are read per code point and then widened.
    const std::vector<unsigned long> codePoints(utf32.begin(), utf32.end());

    for (int mode : {UTF_STRICT, UTF_LENIENT}) {
        UtfConversionResult result;
        const auto to16 = convert<unsigned char, unsigned short>(utf8, convertUtf8ToUtf16, mode, result);
        if (mode == UTF_STRICT) {
            UtfConversionResult back;
            const auto again = convert<unsigned short, unsigned char>(to16, convertUtf16ToUtf8, mode, back);
            if (back != UTF_OK) tqfuzz::broken("decoded UTF-8 does not encode");
            // If strict decoding stopped early, to16 holds only the part before the bad byte, so
            // the result is compared with the beginning of the input. The size test comes first to
            // keep std::equal inside utf8.
            if (again.size() > utf8.size() || !std::equal(again.begin(), again.end(), utf8.begin()))
                tqfuzz::broken("strict UTF-8 does not come back unchanged");
        }
        convert<unsigned char, unsigned long>(utf8, convertUtf8ToUtf32, mode, result);
        convert<unsigned short, unsigned char>(utf16, convertUtf16ToUtf8, mode, result);
        convert<unsigned short, unsigned long>(utf16, convertUtf16ToUtf32, mode, result);
        convert<unsigned long, unsigned char>(codePoints, convertUtf32ToUtf8, mode, result);
        convert<unsigned long, unsigned short>(codePoints, convertUtf32ToUtf16, mode, result);
    }
    // Starting at every offset also tries sequences entered in the middle and ones cut short by
    // the end of the input.
    for (std::size_t i = 0; i < size; ++i) isValidUtf8Sequence(utf8.data() + i, utf8.data() + size);
    return 0;
}
