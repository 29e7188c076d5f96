/*
 * Shared shorthand for the virtual entity tests: short builders for each entity kind, which nest
 * to form whole trees, and helpers that turn an entity into text or a list and back. The builders
 * return shared pointers, some to the concrete kind so that tests can reach children and
 * directions without a cast.
 */
#pragma once

#include "tqgeom/virtualentity.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace virtualenttesting {

using vngeom::VirtualEnt;
using Ent = std::shared_ptr<VirtualEnt>;
using List = VirtualEnt::RealEntList;
using Sequence = VirtualEnt::RealEntSequence;

constexpr vngeom::Direction along = vngeom::DirAlong;
constexpr vngeom::Direction against = vngeom::DirAgainst;

// The tokens, each followed by one blank.
inline std::string tokens(std::initializer_list<const char*> parts)
{
    std::string text;
    for (const char* p : parts) {
        text += p;
        text += ' ';
    }
    return text;
}

inline std::string textOf(const VirtualEnt& ent)
{
    std::string text;
    ent.writeText(text);
    return text;
}

// Reads one entity from the start of text, which it must consume whole.
inline Ent readWhole(const std::string& text)
{
    std::size_t pos = 0;
    Ent ent = VirtualEnt::create(text, pos);
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. The entity is therefore returned even if text is left over.
    EXPECT_EQ(pos, text.size()) << text;
    return ent;
}

inline Ent real(int ix) { return std::make_shared<vngeom::RealEnt>(ix); }

inline std::shared_ptr<vngeom::CompositeEnt> comp(std::vector<Ent> children, std::vector<vngeom::Direction> dirs)
{
    return std::make_shared<vngeom::CompositeEnt>(children, dirs);
}

inline Ent coll(const Ent& hidden) { return std::make_shared<vngeom::CollapsedEnt>(hidden); }

inline Ent igno(const Ent& hidden) { return std::make_shared<vngeom::IgnoEnt>(hidden); }

inline std::shared_ptr<vngeom::MergedVtx> merV(std::vector<Ent> children)
{
    return std::make_shared<vngeom::MergedVtx>(children);
}

// Directions are plain ints here, 1 for along and -1 for against, unlike the Direction values that
// comp takes.
inline std::shared_ptr<vngeom::MergedEdg> merE(std::vector<Ent> children, std::vector<int> dirs)
{
    return std::make_shared<vngeom::MergedEdg>(children, dirs);
}

inline List realEnt(const VirtualEnt& ent, bool withCollapsed)
{
    List out;
    ent.getRealEnt(withCollapsed, out);
    return out;
}

inline List keptRealEnt(const VirtualEnt& ent, bool withCollapsed)
{
    List out;
    ent.getKeptRealEnt(withCollapsed, out);
    return out;
}

}  // namespace virtualenttesting
