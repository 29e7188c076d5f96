#include "tqdatacarrier/adjacent.h"

namespace vndatacarrier {

Adjacent::Adjacent(const Lists& lists)
{
    offsets_.reserve(lists.size() + 1);
    for (const auto& list : lists) {
        for (const auto& [entity, sign] : list) {
            entities_.push_back(entity);
            signs_.push_back(sign);
        }
        offsets_.push_back(static_cast<int>(entities_.size()));
    }
}

int Adjacent::getNumberOfAdjacents(int entity) const
{
    return has(entity) ? offsets_[entity + 1] - offsets_[entity] : 0;
}

const int* Adjacent::getAdjacents(int entity) const { return has(entity) ? entities_.data() + offsets_[entity] : nullptr; }

const int* Adjacent::getSigns(int entity) const { return has(entity) ? signs_.data() + offsets_[entity] : nullptr; }

}  // namespace vndatacarrier
