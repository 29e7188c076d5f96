#include "tqtolvexgeom/initializetolvexgeom.h"

#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqtolvexgeom/tolvexserialfactory.h"

#include "stubkit/recorder.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/serializable.h"

#include <mutex>

void initializeTolvexGeom()
{
    tqstub::record("::initializeTolvexGeom");
    static std::once_flag once;
    std::call_once(once, [] {
        vngeom::initializeGeom();
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
        ICadGeomUtil::theCadGeomUtil = std::make_shared<tqtolvexgeom::CadGeomUtil>();
        std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<tqtolvexgeom::TolvexSerialFactory>();
        vnbase::Serializable::addFactory(factory);
    });
}
