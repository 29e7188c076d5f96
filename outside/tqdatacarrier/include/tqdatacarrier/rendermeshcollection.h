#pragma once

#include "tqdatacarrier/export.h"
#include "tqutil/serializable.h"

#include <string>

class OSerialStream;
class ISerialStream;

namespace vndatacarrier {

// The render meshes of one mesh, by space dimension. Class id "RenderMeshCollection", recording
// its space dimension.
class TQDATACARRIER_API RenderMeshCollection : public vnbase::Serializable {
public:
    // Space dimension 0.
    RenderMeshCollection() = default;
    explicit RenderMeshCollection(int sdim);
    ~RenderMeshCollection() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the collection as it was when the record is incomplete.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    int getSDim() const;

private:
    int sdim_ = 0;
};

}  // namespace vndatacarrier
