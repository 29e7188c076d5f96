#include "geom3virtual.h"

#include "exception.h"
#include "geom3real.h"
#include "virtualtopo.h"

void Geom3Virtual::init()
{
    if (!topo)
        topo = std::make_shared<vngeom::VirtualTopo>();
    if (topo->isEmpty())
        topo->initFromReal(*realGeom);
}

void Geom3Virtual::initVirtual(const std::shared_ptr<GeomReal>& real)
{
    realGeom = geom3real_cast(real);
    topo.reset();
    init();
    setType(realGeom->getType());
}

void Geom3Virtual::duplicateTo(Geom3Virtual& target, bool shareReal) const
{
    std::shared_ptr<Geom3Real> real = shareReal ? realGeom : geom3real_cast(realGeom->duplicate());
    auto copy = std::make_shared<vngeom::VirtualTopo>(*topo);
    duplicateGeom(target);
    target.realGeom = std::move(real);
    target.topo = std::move(copy);
}

const GeomReal& Geom3Virtual::geomRealConstRef() const { return *realGeom; }

GeomReal& Geom3Virtual::geomRealRef() { return *realGeom; }

std::shared_ptr<GeomReal> Geom3Virtual::geomRealPtr() { return realGeom; }

std::shared_ptr<const GeomReal> Geom3Virtual::geomRealConstPtr() const { return realGeom; }

void Geom3Virtual::setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& topology) { topo = topology; }

void Geom3Virtual::setGeomReal(const std::shared_ptr<GeomReal>& real) { realGeom = geom3real_cast(real); }

void Geom3Virtual::setCadGeometry(const std::shared_ptr<Geom3Real>& real)
{
    bool accepted = real && real->hasCadRep() && !realGeom->hasCadRep();
    for (int d = 0; accepted && d <= 3; ++d)
        accepted = real->getNumEnt(d) == realGeom->getNumEnt(d);
    if (!accepted)
        throw vnbase::Exception("geom3virtual", __LINE__, "Internal_geometry_error");
    realGeom = real;
}

std::shared_ptr<Geom> Geom3Virtual::convertToTolvex() const
{
    auto converted = std::make_shared<Geom3Virtual>();
    duplicateTo(*converted, true);
    converted->realGeom = geom3real_cast(realGeom->convertToTolvex());
    converted->setIdentityAssocHistory(false);
    return converted;
}

std::uint64_t Geom3Virtual::getSizeInMemory() const { return realGeom->getSizeInMemory() + 4 * Geom::getSizeInMemory(); }

std::uint64_t Geom3Virtual::calculateCheckSum() const { return calculateCheckSumVirtual(); }
