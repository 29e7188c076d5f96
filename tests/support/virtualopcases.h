#pragma once

#include "storedrecord.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/geomvirtual.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/exception.h"
#include "tqutil/filehandler.h"
#include "tqutil/initializeutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/serialfactory.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <jni.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Virtual geometries read from the native files of the tests' data, and the operations run on
// them by their property keys.
namespace virtualopcases {

// Swaps in the geometry's and the stand-in's serial factories as the only ones while it lives.
class OwnFactories {
public:
    OwnFactories()
    {
        saved_.swap(vnbase::Serializable::factories);
        std::shared_ptr<vnbase::SerialFactory> geom = std::make_shared<vngeom::GeomSerialFactory>();
        std::shared_ptr<vnbase::SerialFactory> standIn = std::make_shared<tqtolvexgeom::TolvexSerialFactory>();
        vnbase::Serializable::addFactory(geom);
        vnbase::Serializable::addFactory(standIn);
    }
    ~OwnFactories() { saved_.swap(vnbase::Serializable::factories); }
    OwnFactories(const OwnFactories&) = delete;
    OwnFactories& operator=(const OwnFactories&) = delete;

private:
    std::vector<std::shared_ptr<vnbase::SerialFactory>> saved_;
};

// The one geometry of file name in the data folder.
inline std::shared_ptr<Geom> loadCase(const std::string& name)
{
    vnutil::initializeUtil();
    vngeom::initializeGeom();
    const OwnFactories factories;
    const std::string path = std::string(TQ_VIRTUAL_CASES_DIR) + "/" + name;
    vnbase::FileHandler handler(std::wstring(path.begin(), path.end()));
    vnutil::RunInfo run;
    jobject none = nullptr;
    handler.load(run, nullptr, none);
    if (handler.getObjs().size() != 1)
        throw std::runtime_error(name + " holds no single object");
    auto geom = std::dynamic_pointer_cast<Geom>(handler.getObjs()[0]);
    if (!geom || !dynamic_cast<GeomVirtual*>(geom.get()))
        throw std::runtime_error(name + " holds no virtual geometry");
    return geom;
}

// The geometry read back from its own record.
inline std::shared_ptr<Geom> readBack(const Geom& geom)
{
    const OwnFactories factories;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << static_cast<const vnbase::Serializable&>(geom);
    ISerialBinaryMemoryStream in(bytes);
    std::shared_ptr<vnbase::Serializable> object;
    in >> object;
    return std::dynamic_pointer_cast<Geom>(object);
}

// One operation: a virtual operation under its key, "collfac" forced, or a deletion.
struct Step {
    std::string key;
    std::vector<int> indices;
    // A deletion with "deladjent" this value (0 or 1); -1 for a virtual operation.
    int deleteAdjacent = -1;
};

inline void apply(Geom& geom, const Step& step)
{
    vnbase::Prop op, out;
    op.setVectorInt(step.key.c_str(), step.indices);
    if (step.deleteAdjacent >= 0) {
        op.setInt("deladjent", step.deleteAdjacent);
        geom.del(op, out);
        return;
    }
    if (step.key == "collfac")
        op.setInt("forcecollapse", 1);
    geomvirtual_cast(geom).virtualizeVirtual(op, out);
}

// "" for a consistent topology, else the check's detail.
inline std::string inconsistency(const Geom& geom)
{
    const GeomVirtual& virt = geomvirtual_cast(geom);
    try {
        virt.virtualTopoConstRef().checkConsistency(*virt.geomRealConstRef().geomReal().getDomAdj());
    } catch (const vnbase::Exception& e) {
        return e.getMessage(0) + ": " + e.getDetail(0);
    }
    return "";
}

}  // namespace virtualopcases
