#pragma once

#include "tqdatacarrier/export.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vndatacarrier {

// Which kinds of data a post data object holds, and at which data row of each group each lies.
class TQDATACARRIER_API PostDataInfo {
public:
    // A kind of data, 0 to 23.
    enum DataType : int {};
    static constexpr int numDataTypes = 24;

    PostDataInfo() = default;

    // Gives the type the row index; a type set before keeps its place among the valid types. A
    // type outside 0 to 23 is "TOLVEX_assertion_failure".
    void setIndex(DataType type, int index);
    // The row index of the type, -1 for a type without one.
    int getIndex(DataType type) const;
    // The types that have an index, in the order they were first given one.
    const std::vector<DataType>& validTypes() const { return order_; }

private:
    bool has(DataType type) const;

    std::array<int, numDataTypes> rows_{};
    // One bit per type that has an index.
    std::uint32_t valid_ = 0;
    std::vector<DataType> order_;
};

}  // namespace vndatacarrier
