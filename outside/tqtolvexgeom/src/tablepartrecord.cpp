#include "tablepartrecord.h"

#include "records.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialblocks.h"
#include "tqutil/serialstream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tqtolvexgeom {

namespace {

void writeCount(OSerialStream& out, std::size_t n, const char* comment)
{
    out << static_cast<int>(n);
    out.writeComment(comment);
}

int readCount(ISerialStream& in)
{
    int n;
    in >> n;
    if (n < 0)
        throw vnbase::Exception("tablepartrecord", __LINE__, "Internal_geometry_error", "Negative entity count");
    return n;
}

// Values of an entity that every record holds at least: a curve or surface counts as the
// length of its class id, a face without its pairs.
int vertexValues(int sdim) { return sdim + (sdim == 3 ? 2 : 1); }
int edgeValues(int sdim) { return sdim == 3 ? 6 : 7; }
constexpr int faceValues = 9;

// n entities, each from readOne; storage reserved only when the stream has vouched for them.
template <typename T, typename ReadOne>
void readEntities(int n, bool vouched, std::vector<T>& out, const ReadOne& readOne)
{
    if (vouched)
        out.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        out.push_back(readOne());
}

void writeVertices(OSerialStream& out, const PartTables& t)
{
    const bool solid = t.sdim == 3;
    out.writeComment("Vertices");
    for (const auto& v : t.vertices) {
        for (int k = 0; k < t.sdim; ++k)
            out << v.coord[k];
        out << v.region;
        if (solid)
            out << v.face << v.relTol << v.absTol;
        out.writeComment("");
    }
}

// The manifolds are written with noOptions.
void writeEdges(OSerialStream& out, const PartTables& t, vnbase::Prop& noOptions)
{
    const bool solid = t.sdim == 3;
    out.writeComment("Edges");
    for (const auto& e : t.edges) {
        out << e.start << e.end;
        if (solid) {
            out << (e.curve3 != nullptr);
            if (e.curve3) {
                records::writeManifold(out, *e.curve3, noOptions);
            } else {
                writeCount(out, e.polyline.size(), "nof polyline points");
                for (const auto& p : e.polyline)
                    out << p.x() << p.y() << p.z();
            }
        }
        else
            records::writeManifold(out, *e.curve2, noOptions);
        out << e.t0 << e.t1;
        if (solid)
            out << e.region;
        else
            out << e.up << e.down;
        out.writeComment("");
    }
}

void writeFaces(OSerialStream& out, const PartTables& t, vnbase::Prop& noOptions)
{
    out.writeComment("Faces");
    for (const auto& f : t.faces) {
        out << f.up << f.down;
        records::writeManifold(out, *f.surface, noOptions);
        out << f.sense << f.umin << f.umax << f.vmin << f.vmax;
        writeCount(out, f.edges.size(), "nof face edges");
        for (const auto& [edge, code] : f.edges)
            out << edge << code;
        out.writeComment("");
    }
}

void writeTableRecord(OSerialStream& out, const PartTables& t)
{
    const bool solid = t.sdim == 3;
    writeCount(out, t.vertices.size(), "nof vertices");
    writeCount(out, t.edges.size(), "nof edges");
    if (solid)
        writeCount(out, t.faces.size(), "nof faces");
    out << t.numDomains;
    out.writeComment("nof domains");
    out << t.numVoids;
    out.writeComment("nof finite voids");
    vnbase::Prop noOptions;
    writeVertices(out, t);
    writeEdges(out, t, noOptions);
    if (!solid)
        return;
    writeFaces(out, t, noOptions);
    out << t.cad;
    out.writeComment("cad");
}

}  // namespace

// Thousands of small values: written in blocks.
void writeTables(OSerialStream& out, const PartTables& t)
{
    writeInBlocks(out, [&t](OSerialStream& blocks) { writeTableRecord(blocks, t); });
}

PartTables readTables(ISerialStream& in, int sdim, unsigned int version)
{
    PartTables t;
    t.sdim = sdim;
    const bool solid = sdim == 3;
    const int numVertices = readCount(in);
    const int numEdges = readCount(in);
    const int numFaces = solid ? readCount(in) : 0;
    in >> t.numDomains >> t.numVoids;
    const std::uint64_t values = static_cast<std::uint64_t>(numVertices) * vertexValues(sdim) +
                                 static_cast<std::uint64_t>(numEdges) * edgeValues(sdim) +
                                 static_cast<std::uint64_t>(numFaces) * faceValues;
    const bool vouched = in.checkAvailable(values, sizeof(int));
    readEntities(numVertices, vouched, t.vertices, [&] {
        PartTables::Vertex v;
        for (int k = 0; k < sdim; ++k)
            in >> v.coord[k];
        in >> v.region;
        if (solid)
            in >> v.face;
        if (solid && version >= 1)
            in >> v.relTol >> v.absTol;
        return v;
    });
    readEntities(numEdges, vouched, t.edges, [&] {
        PartTables::Edge e;
        in >> e.start >> e.end;
        bool curved = true;
        if (solid && version >= 1)
            in >> curved;
        if (solid && curved) {
            e.curve3 = records::readManifold<TolvexCurve3>(in);
        } else if (solid) {
            const int numPoints = readCount(in);
            const bool pointsVouched = in.checkAvailable(3 * static_cast<std::uint64_t>(numPoints), sizeof(double));
            readEntities(numPoints, pointsVouched, e.polyline, [&] {
                vnvec::DVec3 p;
                in >> p[0] >> p[1] >> p[2];
                return p;
            });
        } else
            e.curve2 = records::readManifold<TolvexCurve2>(in);
        in >> e.t0 >> e.t1;
        if (solid)
            in >> e.region;
        else
            in >> e.up >> e.down;
        return e;
    });
    readEntities(numFaces, vouched, t.faces, [&] {
        PartTables::Face f;
        in >> f.up >> f.down;
        f.surface = records::readManifold<TolvexSurf>(in);
        in >> f.sense >> f.umin >> f.umax >> f.vmin >> f.vmax;
        const int numPairs = readCount(in);
        const bool pairsVouched = in.checkAvailable(2 * static_cast<std::uint64_t>(numPairs), sizeof(int));
        readEntities(numPairs, pairsVouched, f.edges, [&] {
            std::pair<int, int> pair;
            in >> pair.first >> pair.second;
            return pair;
        });
        return f;
    });
    if (solid)
        in >> t.cad;
    return t;
}

}  // namespace tqtolvexgeom
