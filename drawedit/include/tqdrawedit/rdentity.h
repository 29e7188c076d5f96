#pragma once

#include "tqdrawedit/deentitytype.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The reference by which the renderer, the selection state and the manager name an entity.
struct RDEntity {
    int objectId = -1;
    // -1 for an object.
    int partId = -1;
    DEEntityType type = DEEntityType::None;

    friend bool operator==(const RDEntity&, const RDEntity&) = default;
};

template <>
struct std::hash<RDEntity> {
    std::size_t operator()(const RDEntity& e) const noexcept
    {
        std::uint64_t h = 0;
        const auto absorb = [&h](std::int64_t value) {
            h ^= static_cast<std::uint64_t>(value) + 2654435769ULL + (h << 6) + (h >> 2);
        };
        absorb(e.objectId);
        absorb(e.partId);
        absorb(static_cast<std::int32_t>(e.type));
        return static_cast<std::size_t>(h);
    }
};
