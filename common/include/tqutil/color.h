#pragma once

#include "tqutil/tqutil_export.h"

#include <istream>
#include <ostream>

namespace vnutil {

// RGBA colour, each component 0 to 255.
class TQUTIL_API Color {
public:
    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha = 255) : red_(red), green_(green), blue_(blue), alpha_(alpha)
    {
    }

    static const Color SUPPRESSED;
    static const Color RED;
    static const Color GREEN;
    static const Color BLUE;
    static const Color BLACK;
    static const Color WHITE;
    static const Color CYAN;
    static const Color MAGENTA;
    static const Color ORANGE;
    static const Color YELLOW;
    static const Color GRAY;
    static const Color LIGHTGRAY;
    static const Color DARKGRAY;
    static const Color UNINITIALIZED;

    // Bit positions of red, green, blue and alpha in a packed word, by layout:
    // 0 0xRRGGBBAA, 1 0xBBGGRRAA, 2 0xAABBGGRR, 3 0xAARRGGBB.
    static const int c_formatShift[4][4];

    constexpr int getRed() const { return red_; }
    constexpr int getGreen() const { return green_; }
    constexpr int getBlue() const { return blue_; }
    constexpr int getAlpha() const { return alpha_; }
    constexpr bool operator==(const Color&) const = default;

    // The colour packed into one word in a layout of c_formatShift.
    unsigned int pack(int layout) const;

    // The 0xRRGGBBAA word in hexadecimal, 10 characters ("0xff0000ff"; zero as ten zeros).
    // The stream's format flags, precision and fill are restored.
    std::ostream& write(std::ostream& os) const;
    // One hexadecimal number (0x prefix optional), bytes red to alpha from the most
    // significant. A failed read leaves the colour unchanged and the stream failed.
    std::istream& read(std::istream& is);

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int alpha_ = 255;
};

}  // namespace vnutil
