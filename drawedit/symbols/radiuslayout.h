#pragma once

// Layout and drags of a radius arrow with its label, shared by the radius symbols.

#include "tqdrawedit/desymboldatautil.h"
#include "tqutil/vnvec.h"

#include <string>

class DESymbolData;

// The arrow in slot from the centre to the circle at the arc's mid angle moved by aDispl, and the
// label on it at the fraction lr of the radius, laid out on the normalised arc.
void placeRadiusParts(DESymbolData& symbol, int arrowSlot, const DESymbolDataUtil::CircleArc& arc, double lr,
                      double aDispl, const std::string& text, bool labelFlag1, bool labelFlag2);
// The arrow dragged to p: aDispl becomes the relative angle of p, clamped to [0, 1], less 0.5.
void dragRadiusArrow(const DESymbolDataUtil::CircleArc& arc, const vnvec::DVec2& p, double& aDispl, bool& modified);
// The label dragged to p: lr becomes the relative radius of p, at most 1; then as the arrow.
void dragRadiusLabel(const DESymbolDataUtil::CircleArc& arc, const vnvec::DVec2& p, double& lr, double& aDispl,
                     bool& modified);
