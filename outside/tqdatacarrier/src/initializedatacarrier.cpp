#include "tqdatacarrier/initializedatacarrier.h"

#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqdatacarrier/rendergeom1d.h"
#include "tqdatacarrier/rendergeom2d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/rendermeshcollection.h"

#include "tqutil/serialfactory.h"
#include "tqutil/serializable.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vndatacarrier {

namespace {

// Makes the library's persistent objects, each by default, by class id.
class DataCarrierSerialFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any&) override
    {
        static const std::map<std::string, std::function<std::shared_ptr<vnbase::Serializable>()>> makers{
            {"RenderDrawGeom", [] { return std::make_shared<RenderDrawGeom>(); }},
            {"RenderDraw1D", [] { return std::make_shared<RenderDraw1D>(); }},
            {"RenderDraw2D", [] { return std::make_shared<RenderDraw2D>(); }},
            {"RenderDraw3D", [] { return std::make_shared<RenderDraw3D>(); }},
            {"RenderGeom1D", [] { return std::make_shared<RenderGeom1D>(); }},
            {"RenderGeom2D", [] { return std::make_shared<RenderGeom2D>(); }},
            {"RenderGeom3D", [] { return std::make_shared<RenderGeom3D>(); }},
            {"RenderDrawProj2D", [] { return std::make_shared<RenderDrawProj2D>(); }},
            {"RenderDrawEdit2D", [] { return std::make_shared<RenderDrawEdit2D>(); }},
            {"RenderMeshCollection", [] { return std::make_shared<RenderMeshCollection>(); }},
            {"PostDataObject", [] { return std::make_shared<PostDataObject>(); }},
        };
        const auto found = makers.find(classId);
        return found == makers.end() ? nullptr : found->second();
    }
};

}  // namespace

void initializeDataCarrier()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<DataCarrierSerialFactory>();
        vnbase::Serializable::addFactory(factory);
    });
}

}  // namespace vndatacarrier
