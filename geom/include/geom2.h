#pragma once

#include "geom.h"
#include "tqgeom_export.h"

#include <vector>

// The base of 2D geometry objects.
class TQGEOM_API Geom2 : public Geom {
public:
    using Geom::Geom;
    ~Geom2() override = 0;

    // The adjacency cache reset first.
    void canonize(vnbase::Prop& opts) override;
    // Splits the edges in place; "Unsupported_operation_on_this_type_of_object" here.
    virtual void partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts);
};
