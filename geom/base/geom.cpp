#include "tqgeom/geom.h"

#include "tqgeom/box.h"
#include "tqgeom/csgparam.h"
#include "tqgeom/geomvirtual.h"
#include "tqutil/attribute.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <numeric>
#include <typeinfo>

namespace {

[[noreturn]] void geomUnsupported(int line)
{
    throw vnbase::Exception("geom", line, "Unsupported_operation_on_this_type_of_object");
}

[[noreturn]] void unsupportedOnAssembly(int line)
{
    throw vnbase::Exception("geom", line, "Unsupported_operation_on_assembly_object");
}

template <typename From>
std::shared_ptr<Geom> castToGeom(const std::shared_ptr<From>& object, int line)
{
    auto geom = std::dynamic_pointer_cast<Geom>(object);
    if (!geom)
        throw vnbase::Exception("geom", line, "Internal_geometry_error", "Geom object expected");
    return geom;
}

}  // namespace

Geom::Geom()
    : type(-1),
      gtol(vngeom::CsgParam::defaultGTol),
      voidsLabeled(true),
      boxValid_{false, false}
{
}

Geom::Geom(int type, double gtol) : Geom()
{
    this->type = type;
    this->gtol = gtol == 0.0 ? vngeom::CsgParam::defaultGTol : gtol;
}

Geom::Geom(const Geom& other)
    : GeomMesh(other),
      type(other.type),
      gtol(other.gtol),
      voidsLabeled(other.voidsLabeled),
      attributes(other.attributes),
      boxes_(other.boxes_),
      boxValid_{other.boxValid_[0].load(std::memory_order_acquire), other.boxValid_[1].load(std::memory_order_acquire)}
{
}

Geom::~Geom() = default;

double Geom::getGScale(BoxType type) const
{
    const double scale = getTrueGScale(type);
    return scale == 0.0 ? 1.0 : scale;
}

std::shared_ptr<vndatacarrier::RenderDrawGeom> Geom::generateRenderDraw(const std::shared_ptr<GeomMesh>&, int) const
{
    geomUnsupported(__LINE__);
}

std::shared_ptr<Geom> Geom::duplicateVirt() const { geomUnsupported(__LINE__); }

void Geom::getEntityPartID(int dim, std::vector<int>& out) const
{
    out.assign(static_cast<std::size_t>(getNumEnt(dim) + (dim >= getSDim() ? 1 : 0)), 0);
}

void Geom::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    out.resize(static_cast<std::size_t>(getNumEnt(dim) + (dim >= getSDim() ? 1 : 0)));
    std::iota(out.begin(), out.end(), 0);
}

bool Geom::hasCadRep() const { return false; }

double Geom::getAbsTol() const { return getGScale(FirstBox) * gtol; }

std::vector<int> Geom::isEdgeCircular() const { geomUnsupported(__LINE__); }

int Geom::getNumFreeIsolEnt(int) const { geomUnsupported(__LINE__); }

std::shared_ptr<vngeom::DomAdj> Geom::getDomAdjMeshGeom() const { return getDomAdj(); }

void Geom::setUseSurfaceNormal(bool) {}

void Geom::orientBnd(vnbase::Prop&) { geomUnsupported(__LINE__); }

void Geom::swapBndOrient() { geomUnsupported(__LINE__); }

std::shared_ptr<vngeom::Box> Geom::getCoordBox(BoxType type) const
{
    std::atomic<bool>& valid = boxValid_[boxSlot(type)];
    if (!valid.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> hold(boxLock_);
        if (!valid.load(std::memory_order_relaxed)) {
            getBox(type) = makeBox(type);
            valid.store(true, std::memory_order_release);
        }
    }
    return getBox(type);
}

std::shared_ptr<vngeom::Box>& Geom::getBox(BoxType type) const { return boxes_[boxSlot(type)]; }

std::vector<std::shared_ptr<GeomMfd>> Geom::getManifolds() const { geomUnsupported(__LINE__); }

bool Geom::isEdgePolygonSerial(int) const { return false; }

void Geom::coerce(int, vnbase::Prop&, vnbase::Prop&) { unsupportedOnAssembly(__LINE__); }

void Geom::del(vnbase::Prop&, vnbase::Prop&) { unsupportedOnAssembly(__LINE__); }

std::shared_ptr<Geom> Geom::extractEntities(int, const std::vector<int>&, std::vector<std::vector<int>>&) const
{
    geomUnsupported(__LINE__);
}

const Geom& Geom::getMeshGeometry(const std::vector<std::vector<int>>&, std::shared_ptr<const Geom>&) const
{
    return *this;
}

void Geom::getGeomToMeshGeom(int, std::map<int, std::vector<int>>& map) const { map.clear(); }

bool Geom::automaticVirtualProcessing(vnbase::Prop&, vnbase::Prop&, vnutil::RunInfo&) { geomUnsupported(__LINE__); }

std::shared_ptr<AssocHistory> Geom::calcCADLinkAssoc(const std::vector<std::shared_ptr<Geom>>&, bool) const
{
    geomUnsupported(__LINE__);
}

void Geom::init(int type, double gtol, double resTol)
{
    this->type = type;
    this->gtol = gtol;
    this->resTol = resTol;
    resetBoxes();
}

void Geom::setType(int type)
{
    checkType(type);
    this->type = type;
}

void Geom::updateType()
{
    if (type != -1)
        return;
    int d = getSDim();
    while (d >= 0 && getNumFreeIsolEnt(d) == 0)
        --d;
    if (d < 0)
        return;
    for (int j = 0; j < d; ++j)
        if (getNumFreeIsolEnt(j) > 0)
            return;
    type = d;
}

bool Geom::empty() const
{
    for (int d = 0; d < getSDim(); ++d)
        if (getNumEnt(d) != 0)
            return false;
    return true;
}

void Geom::duplicateGeom(Geom& target) const
{
    std::vector<std::shared_ptr<vnbase::Attribute>> copies;
    copies.reserve(attributes.size());
    for (const auto& attribute : attributes) {
        vnboost::any value = attribute->toAny();
        copies.push_back(vnbase::Attribute::create(attribute->getClassID(), value));
    }

    target.type = type;
    target.gtol = gtol;
    target.resTol = resTol;
    target.voidsLabeled = voidsLabeled;
    for (int k = 0; k < 2; ++k) {
        target.boxes_[k] = boxes_[k] ? std::make_shared<vngeom::Box>(*boxes_[k]) : nullptr;
        target.boxValid_[k].store(boxValid_[k].load(std::memory_order_acquire), std::memory_order_release);
    }
    target.attributes.insert(target.attributes.end(), copies.begin(), copies.end());
}

void Geom::saveGeom(Geom& saved) const
{
    duplicateGeom(saved);
    saved.setAssocHistory(getAssocHistory());
}

void Geom::restoreGeom(const Geom& saved)
{
    type = saved.type;
    gtol = saved.gtol;
    resTol = saved.resTol;
    voidsLabeled = saved.voidsLabeled;
    attributes = saved.attributes;
    const std::lock_guard<std::mutex> hold(boxLock_);
    for (int k = 0; k < 2; ++k) {
        boxes_[k] = saved.boxes_[k];
        boxValid_[k].store(saved.boxValid_[k].load(std::memory_order_acquire), std::memory_order_release);
    }
}

void Geom::resetBoxes()
{
    const std::lock_guard<std::mutex> hold(boxLock_);
    boxValid_[0].store(false, std::memory_order_relaxed);
    boxValid_[1].store(false, std::memory_order_relaxed);
    // The own slots: a virtual object's getBox names its real geometry's, whose flags stay set.
    boxes_[0].reset();
    boxes_[1].reset();
}

double Geom::getTrueGScale(BoxType type) const { return getCoordBox(type)->getScale(); }

std::shared_ptr<Geom> geom_cast(const std::shared_ptr<vnbase::Serializable>& object)
{
    return castToGeom(object, __LINE__);
}

std::shared_ptr<Geom> geom_cast(const std::shared_ptr<GeomVirtual>& object) { return castToGeom(object, __LINE__); }
