#pragma once

#include "tqutil/vnvec.h"

#include <array>
#include <vector>

// Separating-axis tests of segments and triangles against a closed axis box, touching counted
// as meeting.
namespace vngeom::renderdraw3d {

// A box as its centre and half sizes.
struct BoxFrame {
    // Six values: min x, max x, min y, max y, min z, max z.
    explicit BoxFrame(const std::vector<double>& box);

    vnvec::DVec3 centre;
    vnvec::DVec3 half;
};

bool segmentMeetsBox(const BoxFrame& box, const float* p, const float* q);
bool triangleMeetsBox(const BoxFrame& box, const float* p0, const float* p1, const float* p2);
// Whether the box of corners (least x, y, z, then greatest) is not apart from the box on an axis
// as triangleMeetsBox takes the corners: no triangle with its corners in a box apart meets it.
bool cornerBoxMeetsBox(const BoxFrame& box, const std::array<float, 6>& corners);

}  // namespace vngeom::renderdraw3d
