#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// Render data of a 3D geometry with, per entity dimension, one int per output entity that the
// renderer fills. Class id "RenderGeom3D", recording its base's fields, then the point, edge,
// face and domain maps.
class TQDATACARRIER_API RenderGeom3D : public RenderDrawGeom3D {
public:
    RenderGeom3D() = default;
    explicit RenderGeom3D(int id);
    ~RenderGeom3D() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the carrier as it was when the record is incomplete.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;
    long getSizeInMemory() const override;

    // Each sizes its map to n zeros and returns it for writing.
    std::vector<int>& initPointMap(int n);
    std::vector<int>& initEdgeMap(int n);
    std::vector<int>& initFaceMap(int n);
    std::vector<int>& initDomainMap(int n);
    // Output index to the entity index of the geometry, per dimension.
    const std::vector<int>& getPointMap() const { return pointMap_; }
    const std::vector<int>& getEdgeMap() const { return edgeMap_; }
    const std::vector<int>& getFaceMap() const { return faceMap_; }
    const std::vector<int>& getDomainMap() const { return domainMap_; }

private:
    std::vector<int> pointMap_;
    std::vector<int> edgeMap_;
    std::vector<int> faceMap_;
    std::vector<int> domainMap_;
};

}  // namespace vndatacarrier
