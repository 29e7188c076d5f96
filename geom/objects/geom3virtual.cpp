#include "geom3virtual.h"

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
