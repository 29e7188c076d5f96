/*
 * Writes and reads an assembly's record piece by piece, so each read function must take exactly
 * the values its write counterpart put out, in the same order. The version decides on both sides
 * whether the flag is present and how long the lists of the top dimension are. The parts come
 * before the lists because every list length is checked against its part's own counts. The inverse
 * maps are not in the record: they are derived from the lists and checked at the end.
 */
#include "assemblyrecord.h"

#include "tqgeom/geomutil.h"
#include "tqutil/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace assemblyrecord {

namespace {

[[noreturn]] void badRecord(const Format& format, int line)
{
    throw vnbase::Exception(format.source, line, "Internal_geometry_error");
}

// A count read that must not be negative.
int readCount(ISerialStream& in, const Format& format)
{
    int n;
    in >> n;
    if (n < 0)
        badRecord(format, __LINE__);
    return n;
}

// The length of part's list at dimension d.
int listLength(const Geom& part, int d, int sdim, bool older)
{
    if (d < sdim)
        return part.getNumEnt(d);
    // A part with 2 finite voids and 3 domains has 2 + 1 + 3 = 6 entries in the current layout and
    // 1 + 3 = 4 in the older one.
    return (older ? 0 : part.getNumFiniteVoids()) + 1 + part.getNumDom();
}

}  // namespace

int versionFor(vnbase::Prop& opts, const Format& format)
{
    opts.check("compat", true);
    const std::string compat = opts.getString("compat");
    // The match is exact, and any other value selects the current layout. With a format.version of
    // 2, "4.0" gives 1.
    const bool older = compat == "3.5a" || compat == "4.0" || compat == "4.0a";
    return older ? format.version - 1 : format.version;
}

void writeHeaderAndParts(OSerialStream& out, vnbase::Prop& opts, int version, const Format& format, const Geom& self,
                         bool voidsLabeled, const std::vector<const Geom*>& parts)
{
    out << version;
    out.writeComment("version");
    out << self.getType();
    out.writeComment("type");
    // readHeader reads the flag under this same condition; if the two differed, every later field
    // would be read from the wrong place.
    if (version == format.version) {
        out << voidsLabeled;
        out.writeComment("voidsLabeled");
    }
    out << self.getGTol();
    out.writeComment("gtol");
    out << self.getResTol();
    out.writeComment("resTol");
    out.writeComment("");
    out << static_cast<int>(parts.size());
    out.writeComment("number of geoms");
    out.writeComment("Geoms");
    for (const Geom* part : parts) {
        part->serialize(out, opts);
        out.writeComment("");
    }
}

void writeMaps(OSerialStream& out, bool older, const GeomAssembly::Part2AssIx& part2ass,
               const std::vector<int>& voidsPart)
{
    out.writeComment("Map from part to assembly indices");
    // part2ass needs at least one dimension, because size() - 1 is unsigned and would wrap for an
    // empty one.
    const std::size_t top = part2ass.size() - 1;
    for (std::size_t d = 0; d <= top; ++d)
        for (std::size_t p = 0; p < part2ass[d].size(); ++p) {
            const std::vector<int>& list = part2ass[d][p];
            // The void entries lead each top list, so the older layout starts after them: 6
            // entries with voidsPart[p] of 2 are written as the count 4 and entries 2 to 5.
            // voidsPart[p] must not exceed the list's length, or the unsigned difference wraps.
            const std::size_t skip = older && d == top ? static_cast<std::size_t>(voidsPart[p]) : 0;
            out << static_cast<int>(list.size() - skip);
            out.writeComment("number of entities");
            for (std::size_t k = skip; k < list.size(); ++k)
                out << list[k];
            out.writeComment("");
        }
}

Header readHeader(ISerialStream& in, const Format& format, int sdim)
{
    Header h{};
    in >> h.version;
    // Checked before anything else is read, since the version determines which fields follow.
    if (h.version < 0 || h.version > format.version)
        throw vnbase::Exception(format.source, __LINE__, "Incompatible_native_file_version");
    in >> h.type;
    if (h.type < -1 || h.type > sdim)
        throw vnbase::Exception(format.source, __LINE__, "Error_parsing_file",
                                "Type outside -1 to the space dimension");
    h.voidsLabeled = false;
    if (h.version == format.version)
        in >> h.voidsLabeled;
    in >> h.gtol >> h.resTol;
    return h;
}

std::vector<std::shared_ptr<Geom>> readParts(ISerialStream& in, const Format& format)
{
    const int n = readCount(in, format);
    std::vector<std::shared_ptr<Geom>> parts;
    // A part record holds at least its class id and version.
    if (in.checkAvailable(static_cast<std::uint64_t>(n), 2 * sizeof(int)))
        parts.reserve(static_cast<std::size_t>(n));
    // Parts are appended one at a time, so the vector still grows as needed when nothing was
    // reserved above.
    for (int i = 0; i < n; ++i)
        parts.push_back(geom_cast(vnbase::Serializable::deserializePolymorphic(in)));
    return parts;
}

GeomAssembly::Part2AssIx readMaps(ISerialStream& in, const Format& format, bool older,
                                  const std::vector<const Geom*>& parts, int sdim)
{
    GeomAssembly::Part2AssIx lists(static_cast<std::size_t>(sdim) + 1,
                                   std::vector<std::vector<int>>(parts.size()));
    for (int d = 0; d <= sdim; ++d)
        for (std::size_t p = 0; p < parts.size(); ++p) {
            // The count is compared with the part before the resize, so a wrong number in the
            // stream cannot set the size of the list.
            const int c = readCount(in, format);
            if (c != listLength(*parts[p], d, sdim, older))
                badRecord(format, __LINE__);
            std::vector<int>& list = lists[static_cast<std::size_t>(d)][p];
            list.resize(static_cast<std::size_t>(c));
            for (int& a : list)
                in >> a;
        }
    return lists;
}

void deriveCheckedMaps(const Geom& self, const Format& format, const std::vector<int>& voidsPart, int voids,
                       const GeomAssembly::Part2AssIx& part2ass, GeomAssembly::Ass2PartIx& ass2part)
{
    vngeom::initAss2partIx(voidsPart, voids, part2ass, ass2part);
    if (!vngeom::checkAss2partIx(self, voidsPart, voids, part2ass, ass2part))
        badRecord(format, __LINE__);
}

}  // namespace assemblyrecord
