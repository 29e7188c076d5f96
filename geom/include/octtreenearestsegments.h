#pragma once

#include "octtree.h"
#include "tqgeom_export.h"

#include <cstdint>
#include <span>
#include <vector>

// The segments of several trees over the same points that lie within a distance of one of the
// points, handed out nearest first: of each tree those that findSegmentNearVertex finds, with the
// same squared distances, named by their ids. Equal distances come in no particular order. Only
// the cells that may hold the nearest segment left are opened, so a walk stopped early reads few
// of them. The trees must outlive the walk and not change while it runs.
class TQGEOM_API OctTreeNearestSegments {
public:
    struct Found {
        int id = 0;
        double distance2 = 0;
    };

    void start(std::span<const OctTree* const> trees, int point, double dist);
    // The nearest segment left, without taking it; null when none is left.
    const Found* peek();
    // Takes the segment peek gave.
    void pop();

private:
    struct Cell {
        // No segment of the cell is nearer, in the caller's units.
        double bound = 0;
        int tree = 0;
        const OctTree::SubOct* cell = nullptr;
    };

    void open(const Cell& cell);
    void push(int tree, const OctTree::SubOct& cell);

    std::vector<const OctTree*> trees_;
    // By tree and segment number: the walk that last examined the segment.
    std::vector<std::vector<std::uint32_t>> examined_;
    std::uint32_t walk_ = 0;
    int point_ = 0;
    double dist_ = 0;
    // Heaps, the nearest on top.
    std::vector<Cell> cells_;
    std::vector<Found> found_;
};
