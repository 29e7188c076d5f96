#pragma once

#include "tqutil/changeid.h"
#include "tqutil/color.h"
#include "tqutil/tqutil_export.h"

#include <atomic>
#include <utility>
#include <vector>

namespace vnutil {

// Colour ramp of 1024 steps made from weighted colour stops, computed once. Entries 0 to
// 1023 are packed 0xRRGGBBAA, entries 1024 to 2047 the same colours packed 0xAARRGGBB;
// alpha is always 255.
class TQUTIL_API ColorTable {
public:
    enum Type : int { DISCRETE = 0, CONTINUOUS = 1 };
    static constexpr int nColors = 1024;

    // Each row is red, green, blue in 0 to 1 and an optional weight (default 1). At least one
    // stop, non-negative weights and a positive sum of the weights that count are the caller's
    // duty. Any type but DISCRETE builds a continuous ramp.
    ColorTable(Type type, const std::vector<std::vector<double>>& rows);

    // Stop p covers a share of the ramp proportional to its weight.
    void calculateDiscreteTable(const std::vector<std::pair<Color, double>>& stops);
    // Linear blends from stop p to stop p + 1 over a share proportional to p's weight; the
    // last weight does not count. One stop gives the discrete table.
    void calculateContinuousTable(const std::vector<std::pair<Color, double>>& stops);

    Type getType() const { return type_; }
    int getId() const { return id_; }
    const ChangeId& getChangeId() const { return changeId_; }
    // Entry 0 to 2047.
    unsigned int getEntry(int index) const { return table_[index]; }

private:
    void setEntry(int index, const Color& color);

    ChangeId changeId_;
    Type type_;
    int id_;
    unsigned int table_[2 * nColors];

    static std::atomic<int> m_lastId;
};

}  // namespace vnutil
