#include "tqgeom/geom2virtual.h"

#include "checkedcasts.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2real.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

namespace {

constexpr const char* geom2virtualSource = "geom2virtual";
constexpr const char* geom2virtualExpected = "Geom2Virtual object expected";

bool isGeom2Virtual(const Geom& geom) { return geom.getSDim() == 2 && geom.isVirtualGeom(); }

template <typename T, typename G>
T& geom2virtualRefCast(G& geom, int line)
{
    T* cast = isGeom2Virtual(geom) ? dynamic_cast<T*>(&geom) : nullptr;
    if (!cast)
        checkedcasts::refuse(geom2virtualSource, line, geom2virtualExpected);
    return *cast;
}

}  // namespace

Geom2Virtual::Geom2Virtual() { voidsLabeled = false; }

Geom2Virtual::Geom2Virtual(int type) : Geom2(type, 1e-10) { voidsLabeled = false; }

Geom2Virtual::~Geom2Virtual() = default;

std::string Geom2Virtual::getClassID() const { return "Geom2Virtual"; }

void Geom2Virtual::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    out << 0;
    out.writeComment("version");
    out << type;
    out.writeComment("type");
    out << voidsLabeled;
    out.writeComment("voidsLabeled");
    out << gtol;
    out.writeComment("gtol");
    out << resTol;
    out.writeComment("resTol");
    writeRealAndTopology(out, options);
}

void Geom2Virtual::deserializeRaw(ISerialStream& in)
{
    restoringOnFailure([&] {
        int version = -1;
        in >> version;
        if (version != 0)
            throw vnbase::Exception(geom2virtualSource, __LINE__, "Incompatible_native_file_version");
        in >> type >> voidsLabeled >> gtol >> resTol;
        readRealAndTopology(in);
        setupArcLengthParameters();
    });
}

std::uint64_t Geom2Virtual::calculateCheckSum() const { return calculateCheckSumVirtual(); }

std::shared_ptr<Geom> Geom2Virtual::duplicate() const
{
    auto copy = std::make_shared<Geom2Virtual>();
    duplicateTo(*copy, false);
    return copy;
}

std::shared_ptr<Geom> Geom2Virtual::duplicateVirt() const
{
    auto copy = std::make_shared<Geom2Virtual>();
    duplicateTo(*copy, true);
    return copy;
}

void Geom2Virtual::duplicateTo(Geom2Virtual& target, bool shareReal) const
{
    target.realGeom = shareReal ? realGeom : geom2real_cast(realGeom->duplicate());
    target.topo = std::make_shared<vngeom::VirtualTopo>(*topo);
    if (&target != this)
        target.arcLengthFlags = arcLengthFlags;
    duplicateGeom(target);
}

std::shared_ptr<GeomVirtual> Geom2Virtual::saveVirtualState() const
{
    auto saved = std::make_shared<Geom2Virtual>();
    saveGeom(*saved);
    saved->arcLengthFlags = arcLengthFlags;
    saved->realGeom = realGeom;
    saved->topo = topo ? topo->savedCopy() : nullptr;
    saved->edgePolygons = edgePolygons;
    return saved;
}

void Geom2Virtual::restoreVirtualState(const GeomVirtual& saved)
{
    const Geom2Virtual& state = geom2virtual_cast(saved);
    restoreGeom(state);
    arcLengthFlags = state.arcLengthFlags;
    realGeom = state.realGeom;
    topo = state.topo;
    edgePolygons = state.edgePolygons;
    resetAdjCache();
}

void Geom2Virtual::copyGeomReal() { realGeom = geom2real_cast(realGeom->duplicate()); }

void Geom2Virtual::initVirtual(const std::shared_ptr<GeomReal>& real)
{
    realGeom = geom2real_cast(real);
    topo.reset();
    init();
    setType(realGeom->getType());
}

void Geom2Virtual::init()
{
    if (!topo)
        topo = std::make_shared<vngeom::VirtualTopo>();
    if (topo->isEmpty())
        topo->initFromReal(*realGeom);
}

void Geom2Virtual::setGeomReal(const std::shared_ptr<GeomReal>& real) { realGeom = geom2real_cast(real); }

void Geom2Virtual::setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& t) { topo = t; }

const GeomReal& Geom2Virtual::geomRealConstRef() const { return *geomreal_cast(*realGeom); }

GeomReal& Geom2Virtual::geomRealRef() { return *geomreal_cast(*realGeom); }

std::shared_ptr<GeomReal> Geom2Virtual::geomRealPtr()
{
    if (!realGeom)
        return nullptr;
    return std::shared_ptr<GeomReal>(realGeom, geomreal_cast(*realGeom));
}

std::shared_ptr<const GeomReal> Geom2Virtual::geomRealConstPtr() const
{
    if (!realGeom)
        return nullptr;
    return std::shared_ptr<const GeomReal>(realGeom, geomreal_cast(*realGeom));
}

Geom2Virtual& geom2virtual_cast(Geom& geom) { return geom2virtualRefCast<Geom2Virtual>(geom, __LINE__); }

const Geom2Virtual& geom2virtual_cast(const Geom& geom)
{
    return geom2virtualRefCast<const Geom2Virtual>(geom, __LINE__);
}

std::shared_ptr<Geom2Virtual> geom2virtual_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::acceptedCast<Geom2Virtual>(geom, isGeom2Virtual, geom2virtualSource, __LINE__,
                                                    geom2virtualExpected);
}

std::shared_ptr<const Geom2Virtual> geom2virtual_const_ptr_cast(const std::shared_ptr<const Geom>& geom)
{
    return checkedcasts::acceptedCast<const Geom2Virtual>(geom, isGeom2Virtual, geom2virtualSource, __LINE__,
                                                          geom2virtualExpected);
}

const Geom2Virtual& geom2virtual_cast(const GeomVirtual& geom)
{
    const Geom& object = geom.geomVirtual();
    const auto* cast = object.getSDim() == 2 ? dynamic_cast<const Geom2Virtual*>(&object) : nullptr;
    if (!cast)
        checkedcasts::refuse(geom2virtualSource, __LINE__, "2D geometry expected");
    return *cast;
}
