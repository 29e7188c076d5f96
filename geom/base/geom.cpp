#include "geom.h"

#include "attribute.h"
#include "box.h"
#include "csgparam.h"
#include "exception.h"
#include "geom1assembly.h"
#include "geom2assembly.h"
#include "geom2virtual.h"
#include "geom3assembly.h"
#include "geom3virtual.h"
#include "geomvirtual.h"
#include "omplock.h"
#include "prop.h"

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
      lock_(std::make_shared<vnbase::SimpleLock>()),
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
      lock_(std::make_shared<vnbase::SimpleLock>()),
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
        vnbase::LockHandler hold(lock_);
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
    vnbase::LockHandler hold(lock_);
    for (int k = 0; k < 2; ++k) {
        boxes_[k] = saved.boxes_[k];
        boxValid_[k].store(saved.boxValid_[k].load(std::memory_order_acquire), std::memory_order_release);
    }
}

void Geom::resetBoxes()
{
    vnbase::LockHandler hold(lock_);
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

namespace {

// The copy of part q of a 1D assembly, a 2D or 3D assembly or virtual geometry, and its
// extraction mapping; std::bad_cast for an object of any other class.
std::shared_ptr<Geom> extractPartOf(const Geom& g, int q, std::vector<std::vector<int>>& maps)
{
    if (g.getSDim() == 1)
        return dynamic_cast<const Geom1Assembly&>(g).extractPart(q, maps);
    if (g.getSDim() == 2) {
        if (g.isVirtualGeom())
            return dynamic_cast<const Geom2Virtual&>(g).extractPart(q, maps);
        return dynamic_cast<const Geom2Assembly&>(g).extractPart(q, maps);
    }
    if (g.isVirtualGeom())
        return dynamic_cast<const Geom3Virtual&>(g).extractPart(q, maps);
    return dynamic_cast<const Geom3Assembly&>(g).extractPart(q, maps);
}

}  // namespace

void Geom::getParts(vnbase::Prop& opts, vnbase::Prop& out, std::vector<std::shared_ptr<Geom>>& parts) const
{
    opts.check("part", true);
    std::vector<int> list;
    if (!opts.isString("part"))
        list = opts.getVectorInt("part");
    else if (opts.getString("part") == "all") {
        list.resize(static_cast<std::size_t>(getNumParts()));
        std::iota(list.begin(), list.end(), 0);
    }
    parts.resize(list.size());
    const int s = getSDim();
    std::vector<std::vector<int>> toPart(static_cast<std::size_t>(s) + 1), toIndex(toPart.size());
    for (int d = 0; d <= s; ++d) {
        toPart[d].assign(static_cast<std::size_t>(getNumEnt(d)), -1);
        toIndex[d] = toPart[d];
    }
    for (std::size_t j = 0; j < list.size(); ++j) {
        std::vector<std::vector<int>> maps;
        parts[j] = extractPartOf(*this, list[j], maps);
        if (maps.empty())
            throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
        for (std::size_t d = 0; d < toPart.size() && d < maps.size(); ++d)
            for (std::size_t l = 0; l < toPart[d].size() && l < maps[d].size(); ++l)
                if (maps[d][l] >= 0) {
                    toPart[d][l] = static_cast<int>(j);
                    toIndex[d][l] = maps[d][l];
                }
    }
    out.setVector2Int("entToGeomPart", toPart);
    out.setVector2Int("entToIndexInPart", toIndex);
}
