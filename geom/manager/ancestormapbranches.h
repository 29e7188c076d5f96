#pragma once

#include "tqgeom/geommanager.h"

#include <vector>

// The order of the ancestor maps of an entity-map query and the reconciliation of their
// branch labels.
namespace geommanager_detail {

// By ancestor, then by branch list; the index and the map take no part.
bool precedes(const AncestorMap& a, const AncestorMap& b);
bool samePath(const AncestorMap& a, const AncestorMap& b);

// Sorts stably in that order.
void sortAncestorMaps(std::vector<AncestorMap>& list);

// For every ancestor both sorted lists hold: the to branches are kept only for features the
// from side labels, matched to its ordinals (the largest not above, else the smallest) unless
// exactBranches; the from branches of a feature with one ordinal go unless exactBranches, those
// of the smallest ordinal when no to entry keeps the feature; strict features keep theirs.
// Each group is sorted again.
void reconcileBranches(std::vector<AncestorMap>& fromList, std::vector<AncestorMap>& toList, bool exactBranches);

}  // namespace geommanager_detail
