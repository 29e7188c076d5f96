#include "tqgeom/geom1part.h"

#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* geom1partrecordSource = "geom1part";

// The older layout without voidsLabeled and without void numbers.
int versionFor(const std::string& compat) { return compat == "3.5a" || compat == "4.0" || compat == "4.0a" ? 1 : 2; }

}  // namespace

void Geom1Part::serializeRaw(OSerialStream& out, vnbase::Prop& opts) const
{
    opts.check("compat", true);
    const int version = versionFor(opts.getString("compat"));
    out << version;
    out.writeComment("version");
    out << type;
    out.writeComment("type");
    if (version >= 2) {
        out << voidsLabeled;
        out.writeComment("voidsLabeled");
    }
    out << gtol;
    out.writeComment("gtol");
    out.writeComment("");

    Array<double, 2> coords;
    getVtxCoord(coords);
    const int n = getNumVtx();
    out << n;
    out.writeComment("number of vertices");
    out.writeComment("Vertex coordinates");
    for (int i = 0; i < n; ++i) {
        out << coords.data()[i];
        out.writeComment("");
    }
    out.writeComment("");

    Array<int, 2> upDown;
    getUpDown(upDown, version >= 2);
    out.writeComment("Vertex up/down");
    const int* sides = upDown.data();
    for (int i = 0; i < n; ++i) {
        out << sides[2 * i] << sides[2 * i + 1];
        out.writeComment("");
    }
    serializeAttributes(out, opts);
}

void Geom1Part::deserializeRaw(ISerialStream& in)
{
    int version;
    in >> version;
    if (version < 0 || version > VERSION)
        throw vnbase::Exception(geom1partrecordSource, __LINE__, "Incompatible_native_file_version");
    int storedType;
    in >> storedType;
    bool labeled = false;
    if (version >= 2)
        in >> labeled;
    double tol;
    in >> tol;
    int n;
    in >> n;
    if (n < 0)
        throw vnbase::Exception(geom1partrecordSource, __LINE__, "Internal_geometry_error");

    std::vector<double> coords;
    std::vector<std::vector<int>> upDown(2);
    // One coordinate and two numbers per vertex; room only for a count the stream vouches for.
    if (in.checkAvailable(static_cast<std::uint64_t>(n), sizeof(double) + 2 * sizeof(int))) {
        coords.reserve(static_cast<std::size_t>(n));
        upDown[0].reserve(static_cast<std::size_t>(n));
        upDown[1].reserve(static_cast<std::size_t>(n));
    }
    for (int i = 0; i < n; ++i) {
        double x;
        in >> x;
        coords.push_back(x);
    }
    for (int i = 0; i < n; ++i) {
        int up, down;
        in >> up >> down;
        upDown[0].push_back(up);
        upDown[1].push_back(down);
    }
    // Read into a fresh part that starts with what the record leaves as it is (the attributes
    // read are added), taken over once the whole record is read.
    Geom1Part read;
    read.voidsLabeled = labeled;
    read.gtol = tol;
    read.resTol = resTol;
    read.attributes = attributes;
    read.init(storedType, coords, upDown);
    if (version >= 1)
        read.deserializeAttributes(in);
    read.updateType();
    vertices_.swap(read.vertices_);
    restoreGeom(read);
}
