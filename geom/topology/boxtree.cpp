/*
 * Builds an octree over a set of boxes and answers two queries: which boxes meet a query box, and
 * which box is probably near a point. The constructor inserts the boxes into a tree of shared
 * nodes, then flattens the tree into an array of cells and an array of items. Intersection queries
 * run on the arrays, the nearest-box guess on the nodes. Boxes are therefore held in several
 * copies, and a change such as scaling must reach them all.
 */
#include "tqgeom/boxtree.h"

#include "tqutil/nanutil.h"

#include <algorithm>
#include <cstddef>

namespace vngeom {

namespace {

constexpr std::size_t BOXTREE_SPLIT_COUNT = 16;

// Child k of cell: the upper half on axis j when bit j of k is set.
Box3 childCell(const Box3& cell, int k)
{
    vnvec::DVec3 corners[2];
    for (int j = 0; j < 3; ++j) {
        // For a cell from 0 to 4 on each axis, k = 5 (bits 0 and 2) gives the child from (2, 0, 2)
        // to (4, 2, 4).
        const double half = (cell.getMaxCoord()[j] - cell.getMinCoord()[j]) / 2;
        corners[0][j] = cell.getMinCoord()[j] + ((k >> j) & 1 ? half : 0);
        corners[1][j] = corners[0][j] + half;
    }
    return Box3(2, corners);
}

template <class Visit>
void forEachNode(Node& node, const Visit& visit)
{
    visit(node);
    if (!node.isLeaf())
        for (const auto& child : node.children) forEachNode(*child, visit);
}

}  // namespace

Node::Node(const Box3& cell) : box(cell) { items.reserve(BOXTREE_SPLIT_COUNT); }

BoxTree::BoxTree(const std::vector<Box3>& boxes_) : boxes(boxes_)
{
    Box3 cell;
    for (const Box3& b : boxes) {
        if (!b.isEmpty()) dim = 3;
        cell.extend(b);
    }
    minSize = 0.009 * cell.getMaxLength();
    root = std::make_shared<Node>(cell);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) insert(*root, i);
    flatCells.resize(1);
    flatten(*root, 0);
}

BoxTree::~BoxTree() = default;

void BoxTree::insert(Node& node, int index)
{
    const Box3& b = boxes[index];
    if (!b.intersects(node.box)) return;
    // A box that contains the whole cell stays at this node; passed down, it would be stored again
    // in all eight children.
    const bool covers = b.contains(node.box, 0);
    if (!node.isLeaf() && !covers) {
        for (const auto& child : node.children) insert(*child, index);
        return;
    }
    node.items.push_back(index);
    node.covers.resize(node.covers.size() + 1);
    if (covers) node.covers.set(node.covers.size() - 1);
    // The size limit ends the splitting when many boxes share a point and keep landing in the same
    // child. With a root length of 100 the limit is 0.9, so cells of 1.5625 may still split and
    // those of 0.78125 may not.
    if (node.isLeaf() && node.items.size() >= BOXTREE_SPLIT_COUNT && node.box.getMaxLength() > minSize) split(node);
}

void BoxTree::split(Node& node)
{
    for (int k = 0; k < 8; ++k) node.children[k] = std::make_shared<Node>(childCell(node.box, k));
    std::vector<int> kept;
    for (std::size_t e = 0; e < node.items.size(); ++e) {
        if (node.covers.test(static_cast<int>(e))) {
            kept.push_back(node.items[e]);
            continue;
        }
        for (const auto& child : node.children) insert(*child, node.items[e]);
    }
    node.items = std::move(kept);
    // Only covering boxes were kept, so the flags are cut to the new positions and all set.
    node.covers.resize(static_cast<int>(node.items.size()));
    node.covers.setAll();
}

void BoxTree::flatten(const Node& node, std::size_t at)
{
    FlatCell cell{node.box, -1, static_cast<int>(flatItems.size()), static_cast<int>(node.items.size())};
    for (int i : node.items) flatItems.push_back({boxes[i], i});
    if (!node.isLeaf()) {
        cell.firstChild = static_cast<int>(flatCells.size());
        // The eight children get one contiguous block before the first is flattened, so firstChild
        // alone locates them. The recursion can reallocate flatCells, hence the local cell that is
        // stored by index at the end.
        flatCells.resize(flatCells.size() + 8);
        for (int k = 0; k < 8; ++k) flatten(*node.children[k], static_cast<std::size_t>(cell.firstChild + k));
    }
    flatCells[at] = cell;
}

// The cells in use that meet the query; the stored boxes of the children that pass are fetched
// ahead, before the first of them is read.
void BoxTree::collect(const FlatCell& cell, const Box3& query, std::vector<int>& result) const
{
    const FlatItem* item = flatItems.data() + cell.firstItem;
    for (const FlatItem* end = item + cell.itemCount; item != end; ++item)
        if (item->box.intersects(query)) result.push_back(item->index);
    if (cell.firstChild < 0) return;
    const FlatCell* met[8];
    int n = 0;
    const FlatCell* children = &flatCells[static_cast<std::size_t>(cell.firstChild)];
    for (const FlatCell* child = children; child != children + 8; ++child) {
        if (!child->inUse() || !child->box.intersects(query)) continue;
        __builtin_prefetch(flatItems.data() + child->firstItem);
        met[n++] = child;
    }
    for (int k = 0; k < n; ++k) collect(*met[k], query, result);
}

void BoxTree::calculateIntersectionsFor(const Box3& query, std::vector<int>& result) const
{
    const FlatCell& top = flatCells[0];
    if (top.inUse() && top.box.intersects(query)) collect(top, query, result);
    // A box lying in several leaves is collected once per leaf. Indices already in result on entry
    // stay and are sorted and deduplicated too.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
}

// Follows the nearest child in use at each level and compares only the items of the node where it
// stops. Covering boxes kept higher up are not compared, so the result is a guess. Without items
// there it returns -1 and an infinite distance.
int BoxTree::getClosestBoxGuess(vnvec::DVec3 point, double& distance) const
{
    const Node* node = root.get();
    while (!node->isLeaf()) {
        const Node* nearest = nullptr;
        double best = 0;
        for (const auto& child : node->children) {
            if (!child->inUse()) continue;
            const double d = child->box.getDistanceTo(point);
            if (!nearest || d < best) {
                nearest = child.get();
                best = d;
            }
        }
        if (!nearest) break;
        node = nearest;
    }
    int found = -1;
    distance = vnGetInf();
    for (int i : node->items) {
        const double d = boxes[i].getDistanceTo(point);
        if (found < 0 || d < distance) {
            found = i;
            distance = d;
        }
    }
    return found;
}

void BoxTree::scale(double factor)
{
    for (Box3& b : boxes) b.scale(factor);
    forEachNode(*root, [factor](Node& node) { node.box.scale(factor); });
    for (FlatCell& cell : flatCells) cell.box.scale(factor);
    for (FlatItem& item : flatItems) item.box.scale(factor);
}

}  // namespace vngeom
