#pragma once

#include "tqdatacarrier/export.h"
#include "vnvec/smallset.h"

#include <utility>
#include <vector>

namespace vndatacarrier {

// One adjacency table of a render carrier: per entity its adjacent entities with their signs,
// stored flat. A table never set has no entities; an entity outside the table has none.
class TQDATACARRIER_API Adjacent {
public:
    using Lists = std::vector<vnvec::SmallSet<std::pair<int, int>, 4>>;

    Adjacent() = default;
    // (entity, sign) pairs per entity.
    explicit Adjacent(const Lists& lists);

    int getNumberOfEntities() const { return static_cast<int>(offsets_.size()) - 1; }
    int getNumberOfAdjacents(int entity) const;
    // That many adjacent entity indices, and their signs.
    const int* getAdjacents(int entity) const;
    const int* getSigns(int entity) const;
    // The signs under their other name: +1/-1 for the side or direction, 2 for an entity lying
    // inside the other (a curve inside a sheet is no boundary).
    const int* getAdjacentOrientations(int entity) const { return getSigns(entity); }

private:
    bool has(int entity) const { return entity >= 0 && entity < getNumberOfEntities(); }

    std::vector<int> offsets_{0};
    std::vector<int> entities_;
    std::vector<int> signs_;
};

}  // namespace vndatacarrier
