#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

// Receives the points a part is drawn with, in single precision.
class TQDRAWEDIT_API DERenderVerticesCollector {
public:
    virtual ~DERenderVerticesCollector();
    virtual void addVertex(float x, float y) = 0;
};
