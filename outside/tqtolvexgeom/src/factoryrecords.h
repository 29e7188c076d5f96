#pragma once

#include "tqarray/array.h"

#include <string>
#include <vector>

// How the stand-in's factories record their table arguments.
namespace tqtolvexgeom::factoryrecords {

// A row list with its column count as "<rows>x<columns>".
template <typename Element>
std::string rows(const std::vector<Element*>& rowList, int columns)
{
    return std::to_string(rowList.size()) + "x" + std::to_string(columns);
}

// A matrix as "<rows>x<cols>".
template <typename T>
std::string matrix(const Array<T, 2>& m)
{
    return std::to_string(m.dims()[0]) + "x" + std::to_string(m.dims()[1]);
}

// Each table of a group as a row list with its column count.
template <typename Element>
std::vector<std::string> group(const std::vector<std::vector<Element*>>& tables, const std::vector<int>& columns)
{
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < tables.size(); ++k) texts.push_back(rows(tables[k], k < columns.size() ? columns[k] : 0));
    return texts;
}

}  // namespace tqtolvexgeom::factoryrecords
