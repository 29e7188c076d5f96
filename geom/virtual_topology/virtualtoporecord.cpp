/*
 * Writes a VirtualTopo to a stream and reads it back: version, one list of entity texts per
 * dimension, the collapsed sets and the physics counts, in that order on both sides. Writing gives
 * version 5, while reading accepts 0 to 5 and branches where older layouts differ. The space
 * dimension is not in the record, so sdim must be set before reading. Each entity passes through
 * getEntityText or setEntityFromText.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace vngeom {

namespace {

constexpr const char* RECORD_SOURCE = "virtualtopo";
constexpr int RECORD_VERSION = 5;
// The formats that have no virtual geometry.
constexpr std::array<const char*, 5> FORMATS_WITHOUT_VIRTUAL = {"3.5a", "4.0", "4.0a", "4.2a", "4.3b"};

[[noreturn]] void refuseRecord(int line) { throw vnbase::Exception(RECORD_SOURCE, line, "Error_parsing_file"); }

// The comments in front of the list of dimension d: its count, then its heading.
struct ListComments {
    const char* count;
    const char* heading;
};

ListComments listComments(int d, int sdim)
{
    // Tested first, so dimension 2 is labelled as domains in 2D and as faces in 3D. The table
    // covers dimensions 0 to 2 only.
    if (d == sdim)
        return {"number of domains", "Domains"};
    static constexpr ListComments lower[] = {
        {"number of vertices", "Vertices"}, {"number of edges", "Edges"}, {"number of faces", "Faces"}};
    return lower[d];
}

const char* collapsedComment(int d, int sdim)
{
    if (d == sdim)
        return "domains";
    return d == 1 ? "edges" : "faces";
}

// Every occurrence of the old merged-vertex tag replaced, the search going on behind each.
void replaceOldMergedTag(std::string& text)
{
    for (std::size_t at = text.find("Merg"); at != std::string::npos; at = text.find("Merg", at + 4))
        text.replace(at, 4, "MerV");
}

}  // namespace

std::string VirtualTopo::getEntityText(int d, int i) const
{
    std::string text;
    fullEnts.at(static_cast<std::size_t>(d)).at(static_cast<std::size_t>(i))->writeText(text);
    return text;
}

void VirtualTopo::setEntityFromText(int d, int i, const std::string& text)
{
    std::shared_ptr<VirtualEnt>& slot = fullEnts.at(static_cast<std::size_t>(d)).at(static_cast<std::size_t>(i));
    std::size_t pos = 0;
    // The library's own exceptions keep their message key; other standard ones, such as a position
    // out of range, become a parsing error. If create throws, the slot keeps its old value.
    try {
        slot = VirtualEnt::create(text, pos);
    } catch (const vnbase::Exception&) {
        throw;
    } catch (const std::exception&) {
        refuseRecord(__LINE__);
    }
}

void VirtualTopo::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    // A format that cannot hold virtual geometry is refused before a single value is written.
    if (options.got("compat")) {
        const std::string compat = options.getString("compat");
        if (std::find(FORMATS_WITHOUT_VIRTUAL.begin(), FORMATS_WITHOUT_VIRTUAL.end(), compat) !=
            FORMATS_WITHOUT_VIRTUAL.end())
            throw vnbase::Exception(RECORD_SOURCE, __LINE__, "Internal_geometry_error");
    }
    out << RECORD_VERSION;
    out.writeComment("version");
    for (int d = 0; d <= sdim; ++d) {
        const ListComments comments = listComments(d, sdim);
        const EntList& list = fullEnts.at(static_cast<std::size_t>(d));
        out << static_cast<int>(list.size());
        out.writeComment(comments.count);
        out.writeComment(comments.heading);
        for (std::size_t i = 0; i < list.size(); ++i) {
            out << getEntityText(d, static_cast<int>(i));
            out.writeComment("");
        }
    }
    out.writeComment("Collapsed entities");
    for (int d = 1; d <= sdim; ++d) {
        // There is no set for vertices, so dimension d sits at index d - 1. Being a set, it is
        // written in ascending order.
        const std::set<int>& members = collapsed.at(static_cast<std::size_t>(d - 1));
        out << std::vector<int>(members.begin(), members.end());
        out.writeComment(collapsedComment(d, sdim));
    }
    out.writeComment("Physics entities");
    out << numPhysics;
    out.writeComment("");
}

void VirtualTopo::readEntityList(ISerialStream& in, int d, bool oldMergedTag)
{
    int count = 0;
    in >> count;
    // Has to come before the casts below, which would turn a negative count into a huge size.
    if (count < 0)
        refuseRecord(__LINE__);
    EntList& list = fullEnts[static_cast<std::size_t>(d)];
    list.clear();
    // A string takes at least its length; a stream that cannot tell grows the list as it reads.
    if (in.checkAvailable(static_cast<std::uint64_t>(count), sizeof(int)))
        list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string text;
        in >> text;
        if (oldMergedTag)
            replaceOldMergedTag(text);
        // The empty slot comes first, because setEntityFromText assigns to an existing position i.
        list.emplace_back();
        setEntityFromText(d, i, text);
    }
}

void VirtualTopo::deserializeRaw(ISerialStream& in)
{
    in >> version;
    if (version < 0 || version > RECORD_VERSION)
        throw vnbase::Exception(RECORD_SOURCE, __LINE__, "Incompatible_native_file_version");
    if (sdim < 0)
        throw vnbase::Exception(RECORD_SOURCE, __LINE__, "TOLVEX_assertion_failure");
    // readEntityList indexes fullEnts without a check and relies on this size.
    fullEnts.resize(static_cast<std::size_t>(sdim + 1));
    for (int d = 0; d <= sdim; ++d)
        readEntityList(in, d, d == 0 && version <= 1);
    collapsed.resize(static_cast<std::size_t>(sdim));
    // Version 0 ends after the entity lists, so every mesh entity is taken as a physics one.
    if (version == 0) {
        numPhysics.resize(static_cast<std::size_t>(sdim + 1));
        for (int d = 0; d <= sdim; ++d)
            numPhysics[static_cast<std::size_t>(d)] = getNumMeshEnt(d);
        return;
    }
    for (int d = 1; d <= sdim; ++d) {
        std::vector<int> members;
        in >> members;
        collapsed[static_cast<std::size_t>(d - 1)] = std::set<int>(members.begin(), members.end());
    }
    // Versions 3 and 4 carry extra vectors ahead of the physics counts, which are read only to get
    // past them. In 3D that is 3 vectors for version 3, 4 for version 4 and none for the others.
    const int dropped = version == 3 ? sdim : version == 4 ? sdim + 1 : 0;
    for (int k = 0; k < dropped; ++k) {
        std::vector<int> unused;
        in >> unused;
    }
    std::vector<int> physics;
    in >> physics;
    // Read into a local vector, so a wrong length is refused before numPhysics changes.
    if (physics.size() != static_cast<std::size_t>(sdim + 1))
        throw vnbase::Exception(RECORD_SOURCE, __LINE__, "Error_parsing_file", "Incorrect number of physics entities.");
    numPhysics = std::move(physics);
}

}  // namespace vngeom
