/*
 * Checks the text form and integer packing of colours, and the tables built from colour stops.
 * Text is tested in both directions and for its side effects on the stream, while tables are
 * tested by sampling entries on either side of the places where the colour changes.
 */
#include "tqutil/color.h"
#include "tqutil/colortable.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

using vnutil::Color;
using vnutil::ColorTable;

namespace {

std::string colorWritten(const Color& color)
{
    std::ostringstream os;
    color.write(os);
    return os.str();
}

}  // namespace

TEST(Color, WriteAndReadBack)
{
    // Zero has no 0x prefix but still fills ten characters, since streams omit the base prefix for
    // the value 0.
    const std::vector<std::pair<Color, std::string>> cases = {
        {Color::RED, "0xff0000ff"},        {Color::BLACK, "0x000000ff"}, {Color::SUPPRESSED, "0000000000"},
        {Color::ORANGE, "0xffc800ff"},     {Color::WHITE, "0xffffffff"}, {Color::DARKGRAY, "0x404040ff"},
        {Color(1, 2, 3, 4), "0x01020304"}, {Color(0, 0, 0, 1), "0x00000001"},
    };
    for (const auto& [color, text] : cases) {
        EXPECT_EQ(colorWritten(color), text);
        Color back(9, 9, 9, 9);
        std::istringstream is(text);
        EXPECT_FALSE(back.read(is).fail()) << text;
        EXPECT_EQ(back, color) << text;
    }
    // The prefix is optional on reading.
    Color bare;
    std::istringstream is("ff0000ff");
    bare.read(is);
    EXPECT_EQ(bare, Color::RED);
}

TEST(Color, FailedReadLeavesColourUnchanged)
{
    Color color = Color::GRAY;
    std::istringstream is("zz");
    color.read(is);
    EXPECT_TRUE(is.fail());
    EXPECT_EQ(color, Color::GRAY);
}

TEST(Color, StreamFormatIsRestored)
{
    std::ostringstream os;
    // These settings must not reach the colour, which stays in lower-case hex, and must still hold
    // afterwards: 255 appears in decimal, padded with '*', and 1.23456 with three digits.
    os << std::setfill('*') << std::setprecision(3) << std::uppercase;
    Color::MAGENTA.write(os);
    os << ' ' << std::setw(4) << 255 << ' ' << 1.23456;
    EXPECT_EQ(os.str(), "0xff00ffff *255 1.23");

    // Short text fills the low digits, so ff sets alpha alone. The 17 must then be read as
    // decimal, not as hex 23.
    std::istringstream is("ff 17");
    Color color;
    color.read(is);
    int next = 0;
    is >> next;
    EXPECT_EQ(next, 17);
    EXPECT_EQ(color, Color(0, 0, 0, 255));
}

TEST(Color, PackingLayouts)
{
    const Color color(0x11, 0x22, 0x33, 0x44);
    // The byte orders are RGBA, BGRA, ABGR and ARGB; four distinct components reveal a swap.
    const std::vector<unsigned> packed = {0x11223344u, 0x33221144u, 0x44332211u, 0x44112233u};
    for (int layout = 0; layout < 4; ++layout)
        EXPECT_EQ(color.pack(layout), packed[layout]) << layout;
}

TEST(ColorTable, RampEntries)
{
    struct Case {
        const char* name;
        ColorTable::Type type;
        std::vector<std::vector<double>> rows;
        std::vector<std::pair<int, unsigned>> entries;
    };
    // Entries 0 to 1023 hold the ramp as RGBA, and 1024 to 2047 repeat it as ARGB. A fourth value
    // in a row is its weight. Continuous values are cut off: entry 512 gives 255 * 512 / 1024 =
    // 127.5, so 0x7F. Single and discrete stops are rounded instead: 0.3 * 255 = 76.5 gives 0x4D.
    // In the weighted ramp green is reached at 1024 * 1 / (1 + 3) = 256, so the last weight has no
    // effect.
    const std::vector<Case> cases = {
        {"continuous black to white",
         ColorTable::CONTINUOUS,
         {{0, 0, 0}, {1, 1, 1}},
         {{0, 0x000000FFu}, {4, 0x000000FFu}, {5, 0x010101FFu}, {512, 0x7F7F7FFFu}, {1023, 0xFEFEFEFFu},
          {1024, 0xFF000000u}, {2047, 0xFFFEFEFEu}}},
        {"discrete white of weight 0", ColorTable::DISCRETE, {{0, 0, 0, 1}, {1, 1, 1, 0}},
         {{0, 0x000000FFu}, {1023, 0x000000FFu}, {2047, 0xFF000000u}}},
        {"discrete halves",
         ColorTable::DISCRETE,
         {{0, 0, 0, 1}, {1, 1, 1, 1}},
         {{511, 0x000000FFu}, {512, 0xFFFFFFFFu}, {1023, 0xFFFFFFFFu}, {1535, 0xFF000000u}, {1536, 0xFFFFFFFFu}}},
        {"discrete thirds",
         ColorTable::DISCRETE,
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         {{340, 0xFF0000FFu}, {341, 0x00FF00FFu}, {682, 0x00FF00FFu}, {683, 0x0000FFFFu}, {1023, 0x0000FFFFu}}},
        {"continuous weighted red, green, blue",
         ColorTable::CONTINUOUS,
         {{1, 0, 0, 1}, {0, 1, 0, 3}, {0, 0, 1, 5}},
         {{0, 0xFF0000FFu}, {128, 0x7F7F00FFu}, {255, 0x00FE00FFu}, {256, 0x00FF00FFu}, {1023, 0x0000FEFFu}}},
        {"any type but discrete is continuous",
         static_cast<ColorTable::Type>(7),
         {{0, 0, 0}, {1, 1, 1}},
         {{512, 0x7F7F7FFFu}}},
        {"one continuous stop", ColorTable::CONTINUOUS, {{0.5, 1.2, -0.1, 3}},
         {{0, 0x80FF00FFu}, {1023, 0x80FF00FFu}, {1024, 0xFF80FF00u}}},
        {"rounded components", ColorTable::DISCRETE, {{0.3, 0.002, 0.998}}, {{7, 0x4D01FEFFu}}},
    };
    for (const Case& c : cases) {
        const ColorTable table(c.type, c.rows);
        for (const auto& [index, packed] : c.entries)
            EXPECT_EQ(table.getEntry(index), packed) << c.name << " entry " << index;
    }
}

TEST(ColorTable, ConsecutiveIdsAndOwnChangeIds)
{
    const ColorTable first(ColorTable::DISCRETE, {{0, 0, 0}});
    const ColorTable second(ColorTable::CONTINUOUS, {{0, 0, 0}, {1, 1, 1}});
    // Ids are handed out in order of construction, so no other table may be created between these
    // two.
    EXPECT_EQ(second.getId(), first.getId() + 1);
    EXPECT_EQ(first.getType(), ColorTable::DISCRETE);
    vnutil::LastChangeId seen;
    first.getChangeId().resetChanged(seen);
    EXPECT_FALSE(first.getChangeId().isChanged(seen));
    EXPECT_TRUE(second.getChangeId().isChanged(seen));
}
