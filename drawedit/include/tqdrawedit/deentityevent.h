#pragma once

#include "tqdrawedit/deentitytype.h"
#include "tqdrawedit/rdentity.h"
#include "tqutil/vnvec.h"

// One pointer or key event on an entity.
struct DEEntityEvent {
    DEEntityEventType type = DEEntityEventType::Hovered;
    RDEntity entity;
    // Sketch-plane coordinates.
    vnvec::DVec2 position;
    // Bit 2 toggle, bit 4 siblings; a KeyModifierMask event carries the current mask.
    int modifiers = 0;
};

// The pointer state of a box selection; passed on, never read by the library.
struct DEMouseState {
    vnvec::DVec2 position;
    int buttons = 0;
    int modifiers = 0;
};
