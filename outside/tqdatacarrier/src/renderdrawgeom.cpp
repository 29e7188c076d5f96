#include "tqdatacarrier/renderdrawgeom.h"

#include "tqutil/serialstream.h"

#include <utility>

namespace vndatacarrier {

RenderDrawGeom::RenderDrawGeom(int kind, int id, std::string label) : type(kind), id(id), label(std::move(label)) {}

RenderDrawGeom::~RenderDrawGeom() = default;

void RenderDrawGeom::serializeRaw(OSerialStream& out, vnbase::Prop&) const { out << type << id << label; }

void RenderDrawGeom::deserializeRaw(ISerialStream& in)
{
    int readType = 0;
    int readId = 0;
    std::string readLabel;
    in >> readType >> readId >> readLabel;
    type = readType;
    id = readId;
    label = std::move(readLabel);
}

std::string RenderDrawGeom::getClassID() const { return "RenderDrawGeom"; }

std::shared_ptr<RenderDrawGeom> RenderDrawGeom::duplicate() const { return std::make_shared<RenderDrawGeom>(*this); }

void RenderDrawGeom::prepareForQuery() {}

void RenderDrawGeom::getBoundingBox(std::vector<float>& box) const { box.clear(); }

void RenderDrawGeom::getBoundingBox(int, const std::vector<int>&, std::vector<double>& box) const { box.clear(); }

long RenderDrawGeom::getSizeInMemory() const
{
    return static_cast<long>(sizeof(RenderDrawGeom) + label.capacity());
}

int RenderDrawGeom::getSDim() const { return 0; }

}  // namespace vndatacarrier
