#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/color.h"

class DEEntity;

// The drawing attributes of one marking combination.
struct DEEntityMarkingStyle {
    float pointSize = 6.0f;
    vnutil::Color pointColor{100, 100, 100, 255};
    float lineWidth = 2.0f;
    vnutil::Color lineColor{141, 148, 140, 255};
    int lineMode = 0;
    float lineFactor = 1.0f;
    vnutil::Color symbolColor{0, 162, 40, 255};
    int level = 1;
};

// The style of a part's type and current marking, from the process-wide tables: the first row
// whose mask is all set in the marking, else the default of the part's kind. Throws
// "Fetch the DEObject's marking style is not used and supported." for objects and
// "Unknown entity type to get the marking style" for any other non-part.
TQDRAWEDIT_API const DEEntityMarkingStyle& getEntityGlobalMarkingStyle(const DEEntity& entity);
