/*
 * Expands a short list of weighted colour stops into a lookup table of 1024 colours, either in
 * flat bands or in linear ramps. The constructor turns rows into stops, boundaries() turns weights
 * into index ranges, and one of the two calculate methods fills the table through setEntry().
 * There must be at least one row, and each row needs at least three numbers.
 */
#include "tqutil/colortable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vnutil {

std::atomic<int> ColorTable::m_lastId{0};

namespace {

int toComponent(double x)
{
    // Rounds to nearest before clamping: 0.5 gives 128, and 1.2 gives 255.
    return static_cast<int>(std::clamp(std::floor(x * 255 + 0.5), 0.0, 255.0));
}

// Ramp boundaries 0, the rounded running shares of the first nCounted weights, then 1024.
std::vector<int> boundaries(const std::vector<std::pair<Color, double>>& stops, std::size_t nCounted)
{
    double sum = 0;
    for (std::size_t k = 0; k < nCounted; ++k)
        sum += stops[k].second;
    std::vector<int> bounds(nCounted + 1);
    double partial = 0;
    for (std::size_t k = 1; k < nCounted; ++k) {
        partial += stops[k - 1].second;
        // Rounding the running sum, not each share, keeps errors from adding up: three equal
        // weights give 0, 341, 683, 1024. The sum of the weights must not be zero.
        bounds[k] = static_cast<int>(ColorTable::nColors * partial / sum + 0.5);
    }
    bounds[nCounted] = ColorTable::nColors;
    return bounds;
}

int blend(int current, int next, int t0, int t1, int length)
{
    return (t0 * next + t1 * current) / length;
}

}  // namespace

ColorTable::ColorTable(Type type, const std::vector<std::vector<double>>& rows)
    : type_(type), id_(m_lastId.fetch_add(1) + 1)
{
    std::vector<std::pair<Color, double>> stops;
    stops.reserve(rows.size());
    for (const std::vector<double>& row : rows) {
        const double weight = row.size() > 3 ? row[3] : 1.0;
        stops.emplace_back(Color(toComponent(row[0]), toComponent(row[1]), toComponent(row[2])), weight);
    }
    if (type == DISCRETE)
        calculateDiscreteTable(stops);
    else
        calculateContinuousTable(stops);
}

void ColorTable::setEntry(int index, const Color& color)
{
    const Color opaque(color.getRed(), color.getGreen(), color.getBlue(), 255);
    // The table holds each colour twice: layout 0 in the first half, layout 3 in the second.
    table_[index] = opaque.pack(0);
    table_[index + nColors] = opaque.pack(3);
}

void ColorTable::calculateDiscreteTable(const std::vector<std::pair<Color, double>>& stops)
{
    const std::vector<int> bounds = boundaries(stops, stops.size());
    std::size_t p = 0;
    for (int j = 0; j < nColors; ++j) {
        // A loop and not a single step, because a stop of zero weight has an empty range that must
        // be skipped.
        while (j >= bounds[p + 1])
            ++p;
        setEntry(j, stops[p].first);
    }
}

void ColorTable::calculateContinuousTable(const std::vector<std::pair<Color, double>>& stops)
{
    if (stops.size() == 1) {
        calculateDiscreteTable(stops);
        return;
    }
    // A ramp runs between two stops and takes the weight of the first, so the last stop's weight
    // is not used.
    const std::vector<int> bounds = boundaries(stops, stops.size() - 1);
    std::size_t p = 0;
    for (int j = 0; j < nColors; ++j) {
        while (j >= bounds[p + 1])
            ++p;
        const Color& current = stops[p].first;
        const Color& next = stops[p + 1].first;
        const int t0 = j - bounds[p];
        const int t1 = bounds[p + 1] - j;
        // Positive here, since j lies inside the range. From black to white over 1024 entries, j =
        // 512 gives 512 * 255 / 1024 = 127 after truncation.
        const int length = bounds[p + 1] - bounds[p];
        setEntry(j, Color(blend(current.getRed(), next.getRed(), t0, t1, length),
                          blend(current.getGreen(), next.getGreen(), t0, t1, length),
                          blend(current.getBlue(), next.getBlue(), t0, t1, length)));
    }
}

}  // namespace vnutil
