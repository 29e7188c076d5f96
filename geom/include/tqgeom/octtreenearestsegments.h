#pragma once

#include "tqgeom/octtree.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <vector>

// The segments of several trees over the same points that lie within a distance of one of the
// points, handed out nearest first: of each tree asked those that findSegmentNearVertex finds,
// with the same squared distances, named by their ids. Equal distances come in no particular
// order. Each cell is bounded by the box of the segments below it, so a walk stopped early opens
// few cells. The trees must outlive the walker and not change while it lives.
class TQGEOM_API OctTreeNearestSegments {
public:
    struct Found {
        int id = 0;
        double distance2 = 0;
    };

    OctTreeNearestSegments() = default;
    // At most 32 trees.
    explicit OctTreeNearestSegments(std::vector<const OctTree*> trees);

    // A walk over the trees whose bits (1 << position) are set.
    void start(std::uint32_t trees, int point, double dist);
    // The nearest segment left, without taking it; null when none is left.
    const Found* peek();
    // Takes the segment peek gave.
    void pop();

private:
    // The box of the caller's points of the segments below a cell; empty when lo > hi.
    struct Box {
        vnvec::DVec3 lo, hi;
    };
    // A tree's cells numbered with the eight children of a cell in a row.
    struct Cells {
        std::vector<Box> boxes;
        std::vector<int> firstChild;
    };
    struct Cell {
        // No segment of the cell is nearer, in the caller's units.
        double bound = 0;
        int tree = 0;
        int number = 0;
        const OctTree::SubOct* cell = nullptr;
    };

    static Box boxOf(const OctTree& tree, const OctTree::SubOct& cell, int number, Cells& cells);
    void open(const Cell& cell);
    void push(int tree, const OctTree::SubOct& cell, int number);

    std::vector<const OctTree*> trees_;
    std::vector<Cells> cells_;
    // By tree and segment number: the walk that last examined the segment.
    std::vector<std::vector<std::uint32_t>> examined_;
    std::uint32_t walk_ = 0;
    int point_ = 0;
    double dist_ = 0;
    // Heaps, the nearest on top.
    std::vector<Cell> open_;
    std::vector<Found> found_;
};
