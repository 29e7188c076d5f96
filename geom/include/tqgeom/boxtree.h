#pragma once

#include "tqgeom/box3.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"
#include "vnvec/tqboolvector.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace vngeom {

// One cell of a BoxTree. A leaf stores the boxes that meet its cell, an inner node only those
// that contain its whole cell (their covers flag set).
struct TQGEOM_API Node {
    explicit Node(const Box3& cell);

    bool isLeaf() const { return !children[0]; }
    // Holds items or has children.
    bool inUse() const { return !items.empty() || !isLeaf(); }

    Box3 box;
    // Child k takes the upper half of the cell on axis j when bit j of k is set.
    std::shared_ptr<Node> children[8];
    std::vector<int> items;
    vnvec::TqBoolVector covers;
};

// Octree over a fixed list of boxes, identified by their index in the list. A leaf splits at 16
// boxes unless its greatest side is at most 0.009 of the root's. The intersection queries read a
// flat copy of the nodes and their boxes made by the constructor and kept in step by scale:
// changes made to boxes or to the nodes by other means do not reach them.
class TQGEOM_API BoxTree {
public:
    // A list without non-empty boxes gives a root leaf that finds nothing.
    explicit BoxTree(const std::vector<Box3>& boxes);
    ~BoxTree();

    // Appends the boxes that meet query (closed test), then sorts result and drops repeats.
    void calculateIntersectionsFor(const Box3& query, std::vector<int>& result) const;
    // The box nearest to point in the leaf reached by descending towards it, or -1 with
    // distance +infinity when that node holds none.
    int getClosestBoxGuess(vnvec::DVec3 point, double& distance) const;
    void scale(double factor);

    int dim = 0;
    std::vector<Box3> boxes;
    double minSize = 0;
    std::shared_ptr<Node> root;

private:
    // A node: its cell, its eight children next to one another from firstChild (-1 for a leaf),
    // and its stored boxes, copied, from firstItem.
    struct FlatCell {
        Box3 box;
        int firstChild = -1;
        int firstItem = 0;
        int itemCount = 0;

        // Holds items or has children.
        bool inUse() const { return itemCount > 0 || firstChild >= 0; }
    };
    struct FlatItem {
        Box3 box;
        int index = 0;
    };

    void insert(Node& node, int index);
    void split(Node& node);
    // The flat copy of node and its subtree at flatCells[at].
    void flatten(const Node& node, std::size_t at);
    void collect(const FlatCell& cell, const Box3& query, std::vector<int>& result) const;

    std::vector<FlatCell> flatCells;
    std::vector<FlatItem> flatItems;
};

}  // namespace vngeom
