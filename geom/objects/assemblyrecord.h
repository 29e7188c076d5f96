#pragma once

#include "tqgeom/geom.h"
#include "tqgeom/geomassembly.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <memory>
#include <vector>

// The record that the 1D, 2D and 3D assemblies share: version, type, the voids-labeled flag,
// gtol, resTol, the parts as nested polymorphic records, the part-to-assembly lists of every
// dimension and part, and the attributes. The older layout (without the flag, the top lists
// without the parts' void entries) is written under "compat" "3.5a", "4.0" and "4.0a".
namespace assemblyrecord {

// What differs per class.
struct Format {
    const char* source;
    // The current version; its predecessor is the older layout.
    int version;
    // The version without a map section (the maps come from the parts), -1 for none.
    int withoutMaps;
    // Whether a record of version 0 whose parts have a CAD representation gets maps rebuilt
    // from the parts and the flag set.
    bool rebuildCadVersion0;
};

// The header read.
struct Header {
    int version;
    int type;
    bool voidsLabeled;
    double gtol;
    double resTol;
};

// The version that opts' "compat" (checked) selects.
int versionFor(vnbase::Prop& opts, const Format& format);
// Fields 1 to 9: the header and the nested part records.
void writeHeaderAndParts(OSerialStream& out, vnbase::Prop& opts, int version, const Format& format, const Geom& self,
                         bool voidsLabeled, const std::vector<const Geom*>& parts);
// The map section, the older layout leaving out every top list's first voidsPart[p] entries.
void writeMaps(OSerialStream& out, bool older, const GeomAssembly::Part2AssIx& part2ass,
               const std::vector<int>& voidsPart);
// "Incompatible_native_file_version" for a version outside 0 .. format.version,
// "Error_parsing_file" for a type outside -1 .. sdim.
Header readHeader(ISerialStream& in, const Format& format, int sdim);
// The nested parts as geometry objects ("Internal_geometry_error" for a negative count or
// another object).
std::vector<std::shared_ptr<Geom>> readParts(ISerialStream& in, const Format& format);
// The lists of the map section, each of its part's entity count of the dimension (at the top
// dimension the part's voids, unless older, + 1 + its domains); "Internal_geometry_error"
// otherwise.
GeomAssembly::Part2AssIx readMaps(ISerialStream& in, const Format& format, bool older,
                                  const std::vector<const Geom*>& parts, int sdim);
// ass2part from the lists read; "Internal_geometry_error" unless the maps of self are mutual
// inverses.
void deriveCheckedMaps(const Geom& self, const Format& format, const std::vector<int>& voidsPart, int voids,
                       const GeomAssembly::Part2AssIx& part2ass, GeomAssembly::Ass2PartIx& ass2part);

// The record of an assembly class A (over PartsAssemblyBase), written and read.
struct Access {
    template <class A>
    static void write(const A& a, OSerialStream& out, vnbase::Prop& opts, const Format& format)
    {
        const int version = versionFor(opts, format);
        writeHeaderAndParts(out, opts, version, format, a, a.voidsLabeled, a.partGeoms());
        writeMaps(out, version < format.version, a.part2assIx, a.nFiniteVoidsPart);
        out.writeComment("");
        a.serializeAttributes(out, opts);
    }

    template <class A>
    static void read(A& a, ISerialStream& in, const Format& format)
    {
        const Header h = readHeader(in, format, A::SDIM);
        a.init(h.type, h.gtol, h.resTol);
        a.voidsLabeled = h.voidsLabeled;
        const std::vector<std::shared_ptr<Geom>> parts = readParts(in, format);
        a.parts.clear();
        for (const auto& part : parts)
            a.parts.push_back(A::narrowPart(part));
        if (h.version == format.withoutMaps) {
            a.initIndexMaps();
        } else {
            auto lists = readMaps(in, format, h.version < format.version, a.partGeoms(), A::SDIM);
            if (format.rebuildCadVersion0 && h.version == 0 && a.hasCadRep()) {
                a.initIndexMaps();
                a.voidsLabeled = true;
            } else {
                a.nFiniteVoidsPart.clear();
                for (const auto& part : a.parts)
                    a.nFiniteVoidsPart.push_back(part->getNumFiniteVoids());
                a.nFiniteVoids = 0;
                for (int v : a.nFiniteVoidsPart)
                    a.nFiniteVoids += v;
                a.part2assIx = std::move(lists);
                deriveCheckedMaps(a, format, a.nFiniteVoidsPart, a.nFiniteVoids, a.part2assIx, a.ass2partIx);
            }
        }
        a.deserializeAttributes(in);
    }
};

}  // namespace assemblyrecord
