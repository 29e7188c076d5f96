/*
 * Saves a list of geometry objects as one serial record, to an open stream or to a binary or text
 * file. Both file methods hand saveReplacing a lambda that wraps its stream in a serial stream and
 * calls save, so the two formats share one record layout. The order in save is fixed: version, tag
 * count and tags, type count and types, then the objects. An exception thrown while writing passes
 * through saveReplacing before replaceTarget is reached.
 */
#include "tqgeom/geom.h"

#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/prop.h"
#include "tqutil/replacementfile.h"
#include "tqutil/serialstream.h"

#include <cstdio>
#include <ctime>
#include <locale>
#include <map>
#include <ostream>
#include <string>

namespace {

// The local time as ctime writes it: "Wed Jun 30 21:49:08 1993\n", without its shared buffer.
std::string ctimeText(std::time_t now)
{
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&now, &local))
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
    char text[64];
    // The day is padded to width 3 with no space before it in the format, so day 5 gives "Jun  5"
    // and day 30 gives "Jun 30".
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", weekdays[local.tm_wday % 7],
                  months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return text;
}

// The kind of an object in the tags of the file.
std::string kindOf(const Geom& g)
{
    const int type = g.getType();
    // Tested before the switch because the meaning of a type depends on the space dimension: type
    // 2 is "SLD" in 2D but "SHELL" in 3D.
    if (type == g.getSDim())
        return "SLD";
    switch (type) {
    case 0:
        return "PNT";
    case 1:
        return "WIRE";
    case 2:
        return "SHELL";
    case -1:
        return "CO";
    default:
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error");
    }
}

// Per object its kind and running number of that kind, counted from 1 in list order.
std::vector<std::string> tagsOf(const std::vector<std::shared_ptr<Geom>>& geoms)
{
    std::map<std::string, int> counts;
    std::vector<std::string> tags;
    tags.reserve(geoms.size());
    for (const auto& g : geoms) {
        // The object loop in save dereferences the pointers without a test of its own and relies
        // on this one.
        if (!g)
            throw vnbase::Exception("geom", __LINE__, "TOLVEX_assertion_failure", "empty object to save");
        const std::string kind = kindOf(*g);
        // A kind not yet seen starts at 0 in the map and is incremented before use: solid, point,
        // solid gives SLD1, PNT1, SLD2.
        tags.push_back(kind + std::to_string(++counts[kind]));
    }
    return tags;
}

// Calls write with a stream into a file beside the target (classic locale, 17 digits) and moves
// the file over the target once it is complete on the disk: a failure leaves the target as it was.
template <typename Write>
void saveReplacing(const std::wstring& path, Write write)
{
    serial_detail::ReplacementFile file(*vn::MultiByteString(path));
    if (!file.isOpen())
        throw vnbase::Exception("geom", __LINE__, "Cannot_create_native_file", path);
    std::ostream& stream = file.stream();
    // The classic locale keeps the decimal point a dot and digits ungrouped whatever the global
    // locale is; 17 significant digits let a double be read back unchanged.
    stream.imbue(std::locale::classic());
    stream.precision(17);
    write(stream);
    // The file must be finished before it replaces the target, otherwise a write error could show
    // up after the old contents are gone.
    if (!file.finish())
        throw vnbase::Exception("geom", __LINE__, "Cannot_write_native_file", path);
    if (!file.replaceTarget())
        throw vnbase::Exception("geom", __LINE__, "Cannot_create_native_file", path);
}

}  // namespace

void Geom::save(std::vector<std::shared_ptr<Geom>>& geoms, OSerialStream& s)
{
    s.writeComment("Created by Tolvex Studio " + ctimeText(std::time(nullptr)));
    s.writeComment("");
    s.writeComment("Major & minor version");
    s << vnbase::Serializable::VNB_MAJOR_VERSION << vnbase::Serializable::VNB_MINOR_VERSION;
    s.writeComment("");

    // Built before any count is written, so a null object or unknown type throws before the tag
    // section begins.
    const std::vector<std::string> tags = tagsOf(geoms);
    const int n = static_cast<int>(geoms.size());
    s << n;
    s.writeComment("number of tags");
    s.writeComment("Tags");
    for (const std::string& tag : tags) {
        s << tag;
        s.writeComment("");
    }
    s << n;
    s.writeComment("number of types");
    s.writeComment("Types");
    for (int i = 0; i < n; ++i) {
        s << std::string("geom");
        s.writeComment("");
    }
    for (int i = 0; i < n; ++i) {
        s.writeComment("");
        // Objects are numbered from 0 here, while the tags count from 1 within each kind.
        s.writeComment("--------- Object " + std::to_string(i) + " ----------");
        s.writeComment("");
        s << 0 << geoms[i]->getSDim() << 1;
        s.writeComment("");
        // A fresh Prop for each object keeps anything one serialize call puts there from reaching
        // the next.
        vnbase::Prop opts;
        geoms[i]->serialize(s, opts);
    }
}

void Geom::saveBinaryFile(std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path)
{
    saveReplacing(path, [&geoms](std::ostream& stream) {
        OSerialBinaryFileStream out(stream, true);
        save(geoms, out);
        // Flushed inside the lambda, since saveReplacing finishes the file as soon as it returns.
        out.flush();
    });
}

void Geom::saveTextFile(std::vector<std::shared_ptr<Geom>>& geoms, const std::wstring& path)
{
    saveReplacing(path, [&geoms](std::ostream& stream) {
        OSerialTextStream out(stream);
        save(geoms, out);
    });
}
