#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/idatacarrier.h"
#include "tqutil/serializable.h"

#include <memory>
#include <string>
#include <vector>

class OSerialStream;
class ISerialStream;

namespace vndatacarrier {

// Render data of a geometry; the render carriers of each dimension derive from it. Its
// serializable base comes first (the bridge reads workspaces as that base). Class id
// "RenderDrawGeom", recording type, id and label.
class TQDATACARRIER_API RenderDrawGeom : public vnbase::Serializable, public IDataCarrier {
public:
    RenderDrawGeom() = default;
    ~RenderDrawGeom() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the carrier as it was when the record is incomplete.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    // A copy of this carrier.
    virtual std::shared_ptr<RenderDrawGeom> duplicate() const;
    virtual void prepareForQuery();
    // The box in single precision; empty here.
    virtual void getBoundingBox(std::vector<float>& box) const;
    // The box of the given entities of a dimension; empty here.
    virtual void getBoundingBox(int dimension, const std::vector<int>& entities, std::vector<double>& box) const;
    virtual long getSizeInMemory() const;
    // The space dimension of the carrier; 0 here.
    virtual int getSDim() const;

    int type = 0;
    int id = 0;
    std::string label;

protected:
    RenderDrawGeom(int kind, int id, std::string label);
};

}  // namespace vndatacarrier
