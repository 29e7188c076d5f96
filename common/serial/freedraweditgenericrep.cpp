#include "tqutil/freedraweditgenericrep.h"

#include "countedread.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <stdexcept>

namespace vnutil {

namespace {

// The fewest values an edge takes: four ints, three counts, five doubles and a bool, each
// value at least four bytes in the binary encoding but the bool.
constexpr std::uint64_t EDGE_VALUES = 12;

void writePoints(OSerialStream& out, const std::vector<vnvec::DVec2>& points)
{
    out << static_cast<unsigned int>(points.size());
    for (const vnvec::DVec2& p : points) out << p;
}

void writeEdge(OSerialStream& out, const FreeDrawEditGenericRep::EdgeData& e)
{
    out << e.type << e.degree << e.startVertex << e.endVertex << e.knots << e.weights;
    writePoints(out, e.controlPoints);
    out << e.startParam << e.endParam << e.center << e.radius << e.orientation;
}

void readEdge(ISerialStream& in, FreeDrawEditGenericRep::EdgeData& e)
{
    in >> e.type >> e.degree >> e.startVertex >> e.endVertex >> e.knots >> e.weights >> e.controlPoints;
    in >> e.startParam >> e.endParam >> e.center >> e.radius >> e.orientation;
}

}  // namespace

void FreeDrawEditGenericRep::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    if (numEdges > static_cast<long long>(edges.size()))
        throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure");
    out << numVertices;
    writePoints(out, vertices);
    out << numEdges;
    for (int i = 0; i < numEdges; ++i) writeEdge(out, edges[i]);
}

void FreeDrawEditGenericRep::deserializeRaw(ISerialStream& in)
{
    in >> numVertices >> vertices >> numEdges;
    if (numEdges < 0) throw std::length_error("vector::resize");
    serial_detail::readEach(in, edges, static_cast<std::size_t>(numEdges), EDGE_VALUES, sizeof(int),
                            [&in](EdgeData& e) { readEdge(in, e); });
}

std::string FreeDrawEditGenericRep::getClassID() const { return "FreeDrawEditGenericRep"; }

}  // namespace vnutil
