/*
 * Reads and writes a stream of tagged values, each one a letter byte followed by a value of the
 * kind it selects. Reading maps the letter to a kind and extracts a value of the matching C++
 * type, then drops it. Writing emits the letter and a fixed sample. The two switches share one
 * numbering, so a kind added or moved in one must change in the other and in valueKinds.
 */
#include "typedvalues.h"

#include "tqutil/image.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"
#include "tqutil/ustring.h"
#include "tqutil/vectorint.h"
#include "tqutil/vnvec.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace tqfuzz {
namespace {

template <typename T>
void readOne(ISerialStream& in)
{
    // Value-initialised, so numbers start at zero and pointers at null before the extraction.
    T value{};
    in >> value;
}

void readValue(ISerialStream& in, int kind)
{
    using vnvec::DVec2;
    using vnvec::DVec3;
    switch (kind) {
        case 0: return readOne<char>(in);
        case 1: return readOne<unsigned char>(in);
        case 2: return readOne<bool>(in);
        case 3: return readOne<int>(in);
        case 4: return readOne<unsigned int>(in);
        case 5: return readOne<long long>(in);
        case 6: return readOne<float>(in);
        case 7: return readOne<double>(in);
        case 8: return readOne<std::complex<double>>(in);
        case 9: return readOne<DVec2>(in);
        case 10: return readOne<DVec3>(in);
        case 11: return readOne<std::string>(in);
        case 12: return readOne<vnbase::UString>(in);
        case 13: return readOne<std::vector<int>>(in);
        case 14: return readOne<std::vector<double>>(in);
        case 15: return readOne<std::vector<float>>(in);
        case 16: return readOne<std::vector<bool>>(in);
        case 17: return readOne<std::vector<DVec2>>(in);
        case 18: return readOne<std::vector<DVec3>>(in);
        case 19: return readOne<Array<double, 1>>(in);
        case 20: return readOne<Array<std::complex<double>, 1>>(in);
        case 21: return readOne<std::shared_ptr<vnutil::Image>>(in);
        // Kind 22, the last one; its sample is the VectorInt in writeValue.
        default: return readOne<std::shared_ptr<vnbase::Serializable>>(in);
    }
}

std::shared_ptr<vnutil::Image> sampleImage()
{
    auto image = std::make_shared<vnutil::Image>(3, 2, vnutil::Image::ARGB, 96.0f, false);
    // Six pixels fill the 3 by 2 image, each different: 0xFF102030 up to 0xFF102035.
    for (int i = 0; i < 6; ++i) image->getData()[i] = 0xFF102030u + static_cast<unsigned>(i);
    return image;
}

void writeValue(OSerialStream& out, int kind)
{
    using vnvec::DVec2;
    using vnvec::DVec3;
    switch (kind) {
        case 0: out << 'q'; return;
        // Above 127, so it does not fit a signed char; likewise kind 4 exceeds the int range and
        // kind 5 needs more than 32 bits.
        case 1: out << static_cast<unsigned char>(200); return;
        case 2: out << true; return;
        case 3: out << -5; return;
        case 4: out << 4000000000u; return;
        case 5: out << (1LL << 40); return;
        case 6: out << 0.3f; return;
        case 7: out << 1.0 / 3; return;
        case 8: out << std::complex<double>(-1, 0.5); return;
        case 9: out << DVec2(0.1, 0.2); return;
        case 10: out << DVec3(-1, -2, -3); return;
        case 11: out << std::string("with blank, # sign\nand \xC3\xA9"); return;
        case 12: {
            // The letter A, a surrogate pair (U+1F600), the highest 16-bit unit, then a closing
            // zero.
            const unsigned short units[] = {0x41, 0xD83D, 0xDE00, 0xFFFF, 0};
            out << vnbase::UString(units);
            return;
        }
        case 13: out << std::vector<int>{-1, 0, 7}; return;
        case 14: out << std::vector<double>{0.5, -2.25}; return;
        case 15: out << std::vector<float>{1.5f}; return;
        // The containers that have no writer are written as the count and the elements.
        case 16: out << 3 << true << false << true; return;
        case 17: out << 1 << DVec2(1, 2); return;
        case 18: out << 1 << DVec3(1, 2, 3); return;
        case 19: out << 2 << 1.5 << -0.5; return;
        case 20: out << 1 << std::complex<double>(2, -3); return;
        case 21: out << sampleImage(); return;
        default: {
            auto ints = std::make_shared<std::vector<int>>(std::vector<int>{4, 5});
            out << vnutil::VectorInt(ints);
            return;
        }
    }
}

}  // namespace

void readTypedValues(ISerialStream& in)
{
    // The loop has no exit of its own: only an exception from an extraction ends it, so the caller
    // has to catch.
    for (;;) {
        unsigned char letter = 0;
        in >> letter;
        // The cast wraps the difference to 0..255, keeping the remainder non-negative: '@' gives
        // -1, then 255, then kind 2.
        readValue(in, static_cast<unsigned char>(letter - 'A') % valueKinds);
    }
}

void writeTypedValue(OSerialStream& out, int kind)
{
    // Without the cast the sum would go out as an int, while the reader extracts one unsigned
    // char. Kind must be 0 to 22: 23 would write 'X', which reads back as kind 0.
    out << static_cast<unsigned char>('A' + kind);
    writeValue(out, kind);
}

}  // namespace tqfuzz
