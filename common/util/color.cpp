/*
 * Packs four colour components into one 32-bit word in a choice of byte orders, and writes and
 * reads colours as hexadecimal text. Both stream methods use layout 0, so written text reads back
 * as the same colour.
 */
#include "tqutil/color.h"

#include <iomanip>

namespace vnutil {

const Color Color::SUPPRESSED{0, 0, 0, 0};
const Color Color::RED{255, 0, 0, 255};
const Color Color::GREEN{0, 255, 0, 255};
const Color Color::BLUE{0, 0, 255, 255};
const Color Color::BLACK{0, 0, 0, 255};
const Color Color::WHITE{255, 255, 255, 255};
const Color Color::CYAN{0, 255, 255, 255};
const Color Color::MAGENTA{255, 0, 255, 255};
const Color Color::ORANGE{255, 200, 0, 255};
const Color Color::YELLOW{255, 255, 0, 255};
const Color Color::GRAY{128, 128, 128, 255};
const Color Color::LIGHTGRAY{192, 192, 192, 255};
const Color Color::DARKGRAY{64, 64, 64, 255};
// Has the same components as BLACK, so the two cannot be told apart by value.
const Color Color::UNINITIALIZED{0, 0, 0, 255};

// One row per layout, with the shifts of red, green, blue and alpha in that order. ORANGE packs to
// 0xffc800ff in layout 0 and to 0xffffc800 in layout 3.
const int Color::c_formatShift[4][4] = {{24, 16, 8, 0}, {8, 16, 24, 0}, {0, 8, 16, 24}, {16, 8, 0, 24}};

namespace {

// Restores a stream's format flags, precision and fill character on scope exit.
class StreamFormatGuard {
public:
    explicit StreamFormatGuard(std::ios& stream)
        : stream_(stream), flags_(stream.flags()), precision_(stream.precision()), fill_(stream.fill())
    {
    }
    ~StreamFormatGuard()
    {
        stream_.flags(flags_);
        stream_.precision(precision_);
        stream_.fill(fill_);
    }
    StreamFormatGuard(const StreamFormatGuard&) = delete;
    StreamFormatGuard& operator=(const StreamFormatGuard&) = delete;

private:
    std::ios& stream_;
    std::ios::fmtflags flags_;
    std::streamsize precision_;
    char fill_;
};

unsigned int byteAt(int component, int shift)
{
    // The mask keeps an out-of-range component from spilling into its neighbours: 256 becomes 0
    // and -1 becomes 255.
    return (static_cast<unsigned int>(component) & 0xFFu) << shift;
}

}  // namespace

unsigned int Color::pack(int layout) const
{
    const int* shift = c_formatShift[layout];
    return byteAt(red_, shift[0]) | byteAt(green_, shift[1]) | byteAt(blue_, shift[2]) | byteAt(alpha_, shift[3]);
}

std::ostream& Color::write(std::ostream& os) const
{
    const StreamFormatGuard guard(os);
    // The width of 10 covers the 0x prefix and eight digits, with zeros filled in between: BLUE
    // gives 0x0000ffff.
    os << std::hex << std::nouppercase << std::showbase << std::internal << std::setfill('0') << std::setw(10)
       << pack(0);
    return os;
}

std::istream& Color::read(std::istream& is)
{
    const StreamFormatGuard guard(is);
    unsigned int word = 0;
    // A failed extraction leaves the colour unchanged and the error in the stream's state.
    if (is >> std::hex >> word)
        *this = Color(static_cast<int>(word >> 24), static_cast<int>((word >> 16) & 0xFFu),
                      static_cast<int>((word >> 8) & 0xFFu), static_cast<int>(word & 0xFFu));
    return is;
}

}  // namespace vnutil
