#pragma once

#include "tqdatacarrier/export.h"

namespace vndatacarrier {

// Render-ready post data of a plot, filled by the post-processing library.
class TQDATACARRIER_API PostDataObject {
public:
    PostDataObject() = default;
    PostDataObject(const PostDataObject&) = delete;
    PostDataObject& operator=(const PostDataObject&) = delete;
    virtual ~PostDataObject();
};

}  // namespace vndatacarrier
