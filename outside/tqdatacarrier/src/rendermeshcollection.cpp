/*
 * Carries only the space dimension of a mesh collection, given at construction and written to and
 * read from the stream as one int.
 */
#include "tqdatacarrier/rendermeshcollection.h"

#include "tqutil/serialstream.h"

namespace vndatacarrier {

RenderMeshCollection::RenderMeshCollection(int sdim) : sdim_(sdim) {}

RenderMeshCollection::~RenderMeshCollection() = default;

void RenderMeshCollection::serializeRaw(OSerialStream& out, vnbase::Prop&) const { out << sdim_; }

void RenderMeshCollection::deserializeRaw(ISerialStream& in)
{
    // Read into a local first, so that sdim_ keeps its value if the read throws.
    int sdim = 0;
    in >> sdim;
    sdim_ = sdim;
}

std::string RenderMeshCollection::getClassID() const { return "RenderMeshCollection"; }

int RenderMeshCollection::getSDim() const { return sdim_; }

}  // namespace vndatacarrier
