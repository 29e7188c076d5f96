#pragma once

#include "octtree.h"

// The shared skeleton of the octree's queries.
namespace octtree_detail {

// How far the cubes of the cells are taken to reach beyond their faces: more than the rounding of
// the local points, and little enough that a point in a widened cube of half size h lies within
// sqrt(3 h^2 + tol) of its centre, in the cell's sphere.
constexpr double CUBE_SLACK = 1e-9;

// Depth first from cell: an inner cell descends into the children, 0 to 7, that reach(child)
// admits; a leaf is handed to leaf.
template <class Reach, class Leaf>
void walk(const OctTree::SubOct& cell, const Reach& reach, const Leaf& leaf)
{
    if (cell.isLeaf()) {
        leaf(cell);
        return;
    }
    for (const OctTree::SubOct& child : cell.children)
        if (reach(child)) walk(child, reach, leaf);
}

// Hands each item of list not yet marked to visit, in list order, and marks it.
template <class List, class Visit>
void scan(const List& list, OctTree::MarkSet& marks, const Visit& visit)
{
    for (int item : list) {
        if (marks.test(item)) continue;
        marks.set(item);
        visit(item);
    }
}

}  // namespace octtree_detail
