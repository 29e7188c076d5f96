/*
 * Writes and reads the native record: version, type, the voidsLabeled flag from version 1 on, two
 * tolerances, then the real geometry with the topology. The reader must take these fields in the
 * order in which they were written, because the version alone tells it which are present.
 */
#include "tqgeom/geom3virtual.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <string>

namespace {

constexpr int g3vRecordNewest = 2;

// 0 for the formats before voidsLabeled, 1 for those before the attributes, else 2.
int g3vRecordVersionFor(const std::string& compat)
{
    if (compat == "3.5a" || compat == "4.0" || compat == "4.0a")
        return 0;
    if (compat == "4.2a" || compat == "4.3b")
        return 1;
    return g3vRecordNewest;
}

}  // namespace

void Geom3Virtual::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    options.check("compat", true);
    const int version = g3vRecordVersionFor(options.getString("compat"));
    out << version;
    out.writeComment("version");
    out << type;
    out.writeComment("type");
    if (version >= 1) {
        out << voidsLabeled;
        out.writeComment("voidsLabeled");
    }
    out << gtol;
    out.writeComment("gtol");
    out << resTol;
    out.writeComment("resTol");
    writeRealAndTopology(out, options);
    serializeAttributes(out, options);
}

void Geom3Virtual::deserializeRaw(ISerialStream& in)
{
    restoringOnFailure([&] {
        int version = -1;
        in >> version;
        if (version < 0 || version > g3vRecordNewest)
            throw vnbase::Exception("geom3virtual", __LINE__, "Incompatible_native_file_version");
        in >> type;
        // A version 0 record has no such flag, so it is reset here; otherwise the object would
        // keep the value it had before reading.
        voidsLabeled = false;
        if (version >= 1)
            in >> voidsLabeled;
        in >> gtol >> resTol;
        readRealAndTopology(in);
        if (version == g3vRecordNewest)
            deserializeAttributes(in);
    });
}
