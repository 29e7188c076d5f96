/*
 * Adds four int maps, for points, edges, faces and domains, to a three-dimensional geometry. The
 * init methods size a map and return it by reference for the caller to fill. The maps travel in
 * the stream after the base data, in the same order for writing and reading.
 */
#include "tqdatacarrier/rendergeom3d.h"

#include "tqutil/serialstream.h"

#include <cstddef>
#include <utility>

namespace vndatacarrier {

namespace {

// Drops what the map held and returns the same vector with n zeros. A negative n turns into a
// count beyond max_size, which assign refuses with std::length_error.
std::vector<int>& sized(std::vector<int>& map, int n)
{
    map.assign(static_cast<std::size_t>(static_cast<long long>(n)), 0);
    return map;
}

// Counts capacity, not size: with 4-byte ints, a map cut from 1000 entries to 10 by assign still
// takes at least 4000 bytes.
long bytesOf(const std::vector<int>& map) { return static_cast<long>(map.capacity() * sizeof(int)); }

}  // namespace

RenderGeom3D::RenderGeom3D(int id) : RenderDrawGeom3D(0, id) {}

RenderGeom3D::~RenderGeom3D() = default;

void RenderGeom3D::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    RenderDrawGeom::serializeRaw(out, options);
    out << pointMap_ << edgeMap_ << faceMap_ << domainMap_;
}

void RenderGeom3D::deserializeRaw(ISerialStream& in)
{
    // Everything is read into a fresh object and moved over at the end, so a read that throws
    // leaves this one as it was.
    RenderGeom3D read;
    read.RenderDrawGeom::deserializeRaw(in);
    in >> read.pointMap_ >> read.edgeMap_ >> read.faceMap_ >> read.domainMap_;
    *this = std::move(read);
}

std::string RenderGeom3D::getClassID() const { return "RenderGeom3D"; }

std::shared_ptr<RenderDrawGeom> RenderGeom3D::duplicate() const { return std::make_shared<RenderGeom3D>(*this); }

long RenderGeom3D::getSizeInMemory() const
{
    return RenderDrawGeom::getSizeInMemory() + static_cast<long>(sizeof(RenderGeom3D) - sizeof(RenderDrawGeom)) +
           bytesOf(pointMap_) + bytesOf(edgeMap_) + bytesOf(faceMap_) + bytesOf(domainMap_);
}

std::vector<int>& RenderGeom3D::initPointMap(int n) { return sized(pointMap_, n); }

std::vector<int>& RenderGeom3D::initEdgeMap(int n) { return sized(edgeMap_, n); }

std::vector<int>& RenderGeom3D::initFaceMap(int n) { return sized(faceMap_, n); }

std::vector<int>& RenderGeom3D::initDomainMap(int n) { return sized(domainMap_, n); }

}  // namespace vndatacarrier
