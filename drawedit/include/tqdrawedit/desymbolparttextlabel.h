#pragma once

#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/ustring.h"
#include "tqutil/vnvec.h"

#include <string>

// The text of a dimension at its anchor point.
class TQDRAWEDIT_API DESymbolPartTextLabel : public DESymbolPart {
public:
    DESymbolPartTextLabel(int id, std::string text, const vnvec::DVec2& position, const vnvec::DVec2& labelVector,
                          bool labelFlag1, bool labelFlag2, const DESymbolData& parent);

    // The box of the anchor point.
    DEBoundingBox calcBoundingBox(const PlaneScreenMap& map) const override;
    // A trailing "[deg]" becomes the degree sign; every other byte above 127 becomes U+FFFD.
    virtual void updatePart(std::string text, const vnvec::DVec2& position);

    vnbase::UString text;
    vnvec::DVec2 position;
    vnvec::DVec2 labelVector;
    bool labelFlag1;
    bool labelFlag2;
};
