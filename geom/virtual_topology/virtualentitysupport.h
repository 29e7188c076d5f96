#pragma once

#include "tqgeom/virtualentity.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// What the kinds of virtual entity share: their failures (source "virtualentity"), the token
// reader and writer, and the lookup of list-form renumbering entries.
namespace vngeom::virtualentity {

[[noreturn]] void refuseUnsupported(int line);
[[noreturn]] void internalError(int line);
[[noreturn]] void internalError(int line, const std::string& detail);
// "Unsupported_operation_on_virtual_geometry" with the detail.
[[noreturn]] void refuseOnVirtualGeometry(int line, const std::string& detail);
[[noreturn]] void assertionFailure(int line);

// The number at pos; pos moves just after the first blank at or after it. "Error_parsing_file"
// when no blank follows.
int readNumber(const std::string& text, std::size_t& pos);
// A child count: a number from 0 to what the rest of the text can hold.
int readChildCount(const std::string& text, std::size_t& pos);
// 1 reads as along, every other number as against.
Direction readDirection(const std::string& text, std::size_t& pos);
// The number and its blank.
void appendNumber(std::string& text, int value);

// Row 0 (start) or 1 (end) of column edge; "TOLVEX_assertion_failure" outside the table.
int edgeVertex(const Array<int, 2>& edgVtx, int row, int edge);

// -1 for a virtual entity, else the real index the current renumbering pass started from, so that
// every holder of a shared real entity looks up the same entry.
int realIndexBeforePass(const VirtualEnt& ent);
// Entry r of a list-form renumbering; "TOLVEX_assertion_failure" when there is none.
const VirtualEnt::RealEntList& renumberingEntry(const std::vector<VirtualEnt::RealEntList>& oldToNew, int r);
// Refuses a list-form renumbering that would look up the index of a real child (other than
// -1) without entry.
void checkRenumberingCovers(const VirtualEnt::EntList& children, const std::vector<VirtualEnt::RealEntList>& oldToNew);

inline Direction negated(Direction d) { return static_cast<Direction>(-static_cast<int>(d)); }

VirtualEnt::EntList cloneAll(const VirtualEnt::EntList& ents);
// One new real entity per index.
VirtualEnt::EntList realEntsOf(const std::vector<int>& indices);

// Writes tag, count and every child followed by fieldOf(i) and a blank.
template <typename Field>
void writeChildren(std::string& text, const std::string& tag, const VirtualEnt::EntList& children, Field fieldOf)
{
    text += tag;
    text += ' ';
    appendNumber(text, static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->writeText(text);
        appendNumber(text, fieldOf(i));
    }
}

// Reads a count and that many (entity, direction) pairs into both lists.
template <typename D>
void readChildrenWithDirections(const std::string& text, std::size_t& pos, VirtualEnt::EntList& children,
                                std::vector<D>& directions)
{
    const int n = readChildCount(text, pos);
    children.resize(static_cast<std::size_t>(n));
    directions.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i] = VirtualEnt::create(text, pos);
        directions[i] = static_cast<D>(readDirection(text, pos));
    }
}

// The pieces into which split cuts a virtual inner entity, each wrapped in a new Wrapper;
// without a virtual inner entity one copy of ent.
template <typename Wrapper, typename Split>
void splitWrapped(const VirtualEnt& ent, VirtualEnt* inner, VirtualEnt::EntList& out, Split split)
{
    if (!inner || !inner->isVirtual()) {
        out.assign(1, ent.clone());
        return;
    }
    split(*inner);
    for (auto& piece : out)
        piece = std::make_shared<Wrapper>(piece);
}

// List-form renumbering of a hidden real entity of index r (not -1): replaced by a composite of
// its new entities when its entry turns or splits it, else renumbering itself.
void renumberHiddenReal(std::shared_ptr<VirtualEnt>& hidden, int r,
                        const std::vector<VirtualEnt::RealEntList>& oldToNew);

// List-form renumbering of children with directions: a real child whose entry holds several
// pairs is replaced by a composite of them (not renumbered, its direction kept); one whose
// single pair is against gets its direction negated; every other child renumbers itself.
template <typename D>
void renumberChildren(VirtualEnt::EntList& children, std::vector<D>& directions,
                      const std::vector<VirtualEnt::RealEntList>& oldToNew)
{
    checkRenumberingCovers(children, oldToNew);
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::shared_ptr<VirtualEnt>& child = children[i];
        const int r = realIndexBeforePass(*child);
        const VirtualEnt::RealEntList* entry = r == -1 ? nullptr : &oldToNew[static_cast<std::size_t>(r)];
        if (entry && entry->size() > 1) {
            child = std::make_shared<CompositeEnt>(*entry);
            continue;
        }
        if (entry && entry->size() == 1 && (*entry)[0].second == DirAgainst)
            directions[i] = static_cast<D>(-static_cast<int>(directions[i]));
        child->renumberReal(oldToNew);
    }
}

}  // namespace vngeom::virtualentity
