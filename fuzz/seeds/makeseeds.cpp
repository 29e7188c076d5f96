// Writes the seed corpus of every fuzz target with the project's own writers:
// fuzz_seeds <corpus folder>; each target's seeds go to <corpus folder>/<target>/.

#include "tqgeom/assocadjinfo.h"
#include "tqgeom/assochistory.h"
#include "blockframes.h"
#include "tqutil/blockserialization.h"
#include "tqutil/cleardemupdatedata.h"
#include "tqgeom/dxfwriter.h"
#include "tqutil/elemtree.h"
#include "encodedinput.h"
#include "tqutil/filehandler.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/freedraweditgenericrep.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom1assembly.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3assembly.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/geomreal.h"
#include "tqutil/image.h"
#include "tqutil/imagewriter.h"
#include "tqutil/inplaceblockserialization.h"
#include "inplacesample.h"
#include "tqutil/magickcore.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqgeom/selectionserializable.h"
#include "serialclasses.h"
#include "tqutil/serialstream.h"
#include "startup.h"
#include "tqutil/stringutil.h"
#include "stubkit/recorder.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqdatacarrier/rendergeom1d.h"
#include "tqdatacarrier/rendergeom2d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/rendermeshcollection.h"
#include "tqpost/postdata.h"
#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/sweptsurfaces.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexbsplinesurf.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqgeom/transform.h"
#include "typedvalues.h"
#include "tqutil/ustring.h"
#include "tqutil/utfconvert.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/vectorint.h"
#include "tqutil/xmlparser.h"

#include <cctype>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root folder of the seeds; main sets it before the first seed is written.
fs::path corpus;

// Writes one seed file, creating the target's folder on first use. A seed of the same name is
// replaced, so names must differ within a target.
void seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(corpus / target);
    // Binary mode keeps newline bytes unchanged on platforms that translate line ends.
    std::ofstream out(corpus / target / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void seed(const std::string& target, const std::string& name, const std::vector<char>& bytes)
{
    seed(target, name, std::string(bytes.begin(), bytes.end()));
}

using Writer = std::function<void(OSerialStream&)>;

// Runs the writer against a stream over a vector and returns the bytes. They are copied while the
// stream still exists, so each write has to reach the vector at once.
std::string binary(const Writer& write)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    write(out);
    return std::string(bytes.begin(), bytes.end());
}

std::string text(const Writer& write)
{
    std::ostringstream text;
    // Seventeen significant digits let any double read back to the same value.
    text.precision(17);
    OSerialTextStream out(text);
    write(out);
    return text.str();
}

// Both encodings, behind the encoding byte of the targets that read either.
void seedEncoded(const std::string& target, const std::string& name, const Writer& write)
{
    // The cast matters: a char in front of a string adds one byte, whatever its value, even zero.
    seed(target, name + ".bin", static_cast<char>(tqfuzz::binaryEncoding) + binary(write));
    seed(target, name + ".txt", static_cast<char>(tqfuzz::textEncoding) + text(write));
}

// The writer holds a reference, so the record must outlive it. A temporary passed in a call such
// as seedEncoded(..., object(...)) lives until that call has returned.
Writer object(const vnbase::Serializable& record)
{
    return [&record](OSerialStream& out) { out << record; };
}

// The classes given a seed of one record behind their selector byte.
std::set<std::string> selectedClasses;

// Both encodings of the record without its class id, behind the selector byte of the class in the
// target's table.
void seedSelected(const std::string& target, const tqfuzz::ClassIds& classes, const std::string& name,
                  const vnbase::Serializable& record)
{
    // serializeRaw leaves out the class id that operator<< puts in front; the selector byte takes
    // its place.
    const Writer raw = [&record](OSerialStream& out) {
        vnbase::Prop options;
        record.serializeRaw(out, options);
    };
    const std::string id = record.getClassID();
    const int binarySelector = tqfuzz::selectorByte(classes, id, tqfuzz::binaryEncoding);
    const int textSelector = tqfuzz::selectorByte(classes, id, tqfuzz::textEncoding);
    // A negative selector means the table lacks the class. Cast to char it would stand for some
    // other choice, so the run stops instead; main does not catch this.
    if (binarySelector < 0) throw std::runtime_error("no selector for the class " + id);
    seed(target, name + ".bin", static_cast<char>(binarySelector) + binary(raw));
    seed(target, name + ".txt", static_cast<char>(textSelector) + text(raw));
    // Only records written through here count as a class's seed in classesWithoutSeed; those of
    // seedEncoded do not.
    selectedClasses.insert(id);
}

// The classes of the tables without a seed of their own.
std::vector<std::string> classesWithoutSeed()
{
    // Compares both class tables with what seedSelected has noted, so the answer is meaningful
    // only after the last seeding call.
    std::vector<std::string> missing;
    for (const tqfuzz::ClassIds* classes : {&tqfuzz::geometryClasses(), &tqfuzz::carrierClasses()})
        for (const std::string& id : *classes)
            if (selectedClasses.count(id) == 0) missing.push_back(id);
    return missing;
}

// Reads the file as raw bytes; one that cannot be opened gives an empty string.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file that save writes, read back and removed.
std::string savedFile(const std::string& name, const std::function<void(const fs::path&)>& save)
{
    // The name comes last in the path, so an extension in it stays the file's extension, and a
    // save function that gets nothing but the path can still choose its format by it.
    const fs::path file = fs::temp_directory_path() / ("tqfuzz-seed-" + name);
    save(file);
    const std::string bytes = contentOf(file);
    fs::remove(file);
    return bytes;
}

std::string intBytes(const std::vector<int>& ints)
{
    // The ints in the machine's own size and byte order, with no count in front; a reader derives
    // the count from the length.
    return std::string(reinterpret_cast<const char*>(ints.data()), ints.size() * sizeof(int));
}

// --- XML ---

XMLElement element(const std::string& tag, const std::string& value)
{
    XMLElement e;
    e.setTag(tag);
    e.setValue(value);
    return e;
}

void seedXml()
{
    XMLElement root = element("model", "");
    // Attribute and text values carry markup characters, and the item also a two-byte UTF-8
    // letter, so the document contains escapes and non-ASCII text.
    root.addAttribute("version", "2 & \"more\"");
    XMLElement child = element("item", "a < b > c & 'd' \xC3\xA9");
    child.addAttribute("id", "7");
    // Each element is finished before it is added to its parent, so it does not matter whether
    // addChild copies it.
    root.addChild(child);
    XMLElement nested = element("group", "");
    nested.addChild(element("leaf", "1.5e-3"));
    nested.addChild(element("empty", ""));
    root.addChild(nested);
    std::ostringstream document;
    document << XMLTree(root, "1.0", "UTF-8");
    // One document feeds both XML targets.
    seed("xml_tree", "model.xml", document.str());
    seed("xml_stream", "model.xml", document.str());

    std::ostringstream single;
    // The smallest shape: a root with text and no children.
    single << XMLTree(element("only", "text"), "1.0", "UTF-8");
    seed("xml_tree", "single.xml", single.str());
    seed("xml_stream", "single.xml", single.str());

    ElemTree tree;
    tree["name"] = std::string("value & <more>");
    tree["count"] = 3;
    tree["ratio"] = 0.25;
    // The list mixes an int, a string and a subtree under the indices 0 to 2; the subtree's
    // negative infinity brings in a number that has no ordinary decimal form.
    tree["list"][0] = 1;
    tree["list"][1] = std::string("two");
    tree["list"][2]["deep"] = -std::numeric_limits<double>::infinity();
    std::ostringstream elemTree;
    tree.serialize(elemTree, true);
    seed("elemtree_xml", "record.xml", elemTree.str());
}

// --- serial streams and records ---

void seedTypedValues()
{
    // Writes the kinds one after another into one stream, so a reader meets values that start
    // where another ended. The single-kind seeds below start with theirs at offset 0.
    const Writer all = [](OSerialStream& out) {
        for (int kind = 0; kind < tqfuzz::valueKinds; ++kind) tqfuzz::writeTypedValue(out, kind);
    };
    for (int kind = 0; kind < tqfuzz::valueKinds; ++kind) {
        const Writer one = [kind](OSerialStream& out) { tqfuzz::writeTypedValue(out, kind); };
        const std::string name = "kind" + std::to_string(kind);
        // The two binary targets get identical bytes under the same name; the text target gets the
        // same value in the other encoding.
        seed("serial_binary", name, binary(one));
        seed("serial_binary_file", name, binary(one));
        seed("serial_text", name, text(one));
    }
    seed("serial_binary", "all", binary(all));
    seed("serial_binary_file", "all", binary(all));
    seed("serial_text", "all", text(all));
}

std::shared_ptr<vnutil::VectorInt> vectorInt(std::vector<int> ints)
{
    // VectorInt is given shared ownership of the vector, so the ints are moved to the heap first.
    auto shared = std::make_shared<std::vector<int>>(std::move(ints));
    return std::make_shared<vnutil::VectorInt>(shared);
}

vnutil::FreeDrawEditGenericRep genericRep()
{
    using vnvec::DVec2;
    // A loop over three vertices with one edge of each type: a line to vertex 1, an arc from 1 to
    // 2 and a spline starting at 2. The start of the line and the end of the spline keep their
    // defaults.
    vnutil::FreeDrawEditGenericRep rep;
    rep.vertices = {DVec2(0, 0), DVec2(1, 0), DVec2(1, 1)};
    // The counts are separate fields next to the lists and have to be kept equal to their sizes by
    // hand, here and for numEdges.
    rep.numVertices = 3;
    vnutil::FreeDrawEditGenericRep::EdgeData line;
    line.endVertex = 1;
    vnutil::FreeDrawEditGenericRep::EdgeData arc;
    arc.type = 1;
    arc.startVertex = 1;
    arc.endVertex = 2;
    arc.endParam = 1.5;
    arc.center = DVec2(0.5, 0.5);
    arc.radius = 0.7;
    arc.orientation = true;
    vnutil::FreeDrawEditGenericRep::EdgeData spline;
    spline.type = 2;
    spline.startVertex = 2;
    spline.degree = 2;
    // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The triple knots at 0 and 1
    // make the curve start at (1, 1) and end at (0, 0), the positions of vertices 2 and 0.
    spline.knots = {0, 0, 0, 1, 1, 1};
    spline.weights = {1, 0.5, 1};
    spline.controlPoints = {DVec2(1, 1), DVec2(0.5, 2), DVec2(0, 0)};
    rep.edges = {line, arc, spline};
    rep.numEdges = 3;
    return rep;
}

void seedRecords()
{
    const auto ints = vectorInt({7, -3, 0});
    seedEncoded("factory_objects", "vectorint", object(*ints));
    // An object without any ints gives a record whose list is empty.
    const auto empty = vectorInt({});
    seedEncoded("factory_objects", "empty", object(*empty));

    const auto rep = genericRep();
    seedEncoded("generic_rep", "curves", object(rep));

    FreeDEMUpdateData free(4);
    // Feature 2 has an empty id list, and the property bytes of feature 1 include 0xFF and 0x00,
    // so their length cannot be found by looking for a terminator.
    free.featureObjectIds = {{1, {10, 11}}, {2, {}}};
    free.featureProperties = {{1, {0x01, 0xFF, 0x00}}};
    // The size for feature 2 is set before getNewRep(2, 0) hands out the entry to fill.
    free.setGenericRepVecSize(2, 1);
    free.getNewRep(2, 0) = rep;
    SelectionDEMUpdateData selection;
    selection.sequenceNumber = 3;
    selection.objectId = 11;
    selection.eDim = 1;
    selection.markingType = 2;
    selection.deselectEnt = {1, 2};
    selection.selectEnt = {5};
    selection.reactivateOperation = true;
    vnutil::ClearDEMUpdateData clear;
    seedEncoded("sketch_records", "free", object(free));
    seedEncoded("sketch_records", "selection", object(selection));
    // Three records of different classes in one stream, so each must be read to its exact end for
    // the next to be found.
    seedEncoded("sketch_records", "queue", [&](OSerialStream& out) { out << clear << selection << free; });
}

void seedNativeFile()
{
    vnutil::RunInfo run;
    vnbase::Prop options;
    // Two objects, the second with no ints, and one tag for each in the same order.
    const vnbase::FileHandler::Objects objects{vectorInt({7, -3}), vectorInt({})};
    const std::vector<std::wstring> tags{L"first", L"b"};
    // Only the extension differs between the two saves, and the paired encoding must name the
    // format it leads to, since it becomes the seed's first byte.
    for (const auto& [extension, encoding] : {std::pair{".tvxbin", tqfuzz::binaryEncoding},
                                              std::pair{".tvxtxt", tqfuzz::textEncoding}}) {
        const std::string bytes = savedFile(extension, [&](const fs::path& file) {
            vnbase::FileHandler(file.wstring()).save(run, objects, tags, options);
        });
        seed("native_file", std::string("two") + extension, static_cast<char>(encoding) + bytes);
    }
}

// --- geometry ---

// A 2D map with values on every diagonal, an off-diagonal entry and an extra map.
vngeom::GeomAssoc sampleMap()
{
    // For each map come two index lists, the values, and the two sizes that the indices must stay
    // below.
    vngeom::GeomAssoc map(2);
    map.setAssocMapFromTriplet(0, 0, {0, 1}, {1, 0}, {1, -1}, 2, 2);
    // The single entry at 0, 2 with value -1 fits the sizes 1 and 3; the index 2 would be out of
    // range in the 2 by 2 maps.
    map.setAssocMapFromTriplet(1, 1, {0}, {2}, {-1}, 1, 3);
    map.setAssocMapFromTriplet(2, 2, {0, 1}, {0, 1}, {1, 1}, 2, 2);
    map.setAssocMapFromTriplet(1, 0, {0}, {1}, {1}, 1, 2);
    // Copies the map set for 2, 2, so it must follow that call.
    map.extraDomainMap = map.maps[2][2];
    return map;
}

// The selector byte of the association target: the record kind and the version it is read with.
char assocSelector(int kind, int version) { return static_cast<char>(kind + 3 * version); }

// --- one record of every class of the serial factories, read by the selector byte ---

// The seed file of a class's record: "record-" and the class id, a trailing dimension written
// apart ("Geom3Virtual" stays, "Geom3" gives "record-Geom.3d").
std::string recordSeedName(const std::string& classId)
{
    std::size_t end = classId.size();
    // Walks back over trailing digits. The cast is needed because isdigit is undefined for
    // negative char values.
    while (end > 0 && std::isdigit(static_cast<unsigned char>(classId[end - 1])) != 0)
        --end;
    // An id without trailing digits, or of digits only, is used whole.
    if (end == classId.size() || end == 0)
        return "record-" + classId;
    return "record-" + classId.substr(0, end) + "." + classId.substr(end) + "d";
}

// The variant is added to the file name; without it a second record of the same class would
// replace the first.
void seedGeometryRecord(const vnbase::Serializable& record, const std::string& variant = "")
{
    seedSelected("geom_objects", tqfuzz::geometryClasses(), recordSeedName(record.getClassID()) + variant, record);
}

vngeom::Transform stretchAndShift(int d)
{
    vngeom::Transform map(d);
    Array<double, 2> factors(d, 1);
    // The factors are 2, 3 and in 3D also 4. Being unequal, they turn a circle into an ellipse, so
    // a mapped arc is no longer an arc.
    for (int k = 0; k < d; ++k) factors[k] = k + 2;
    map.addScale(factors);
    // The translation's vector type depends on the dimension, so d has to be 2 or 3.
    if (d == 2) return map.addTranslation(vnvec::DVec2(0.5, -1));
    return map.addTranslation(vnvec::DVec3(0.5, -1, 2));
}

// The assembly of the class on the parts, its maps built, and an empty one.
template <class Assembly>
void seedAssemblies(const std::vector<std::shared_ptr<Geom>>& list)
{
    typename Assembly::Parts parts;
    // narrowPart turns the general geometry pointer into the part type this assembly holds.
    for (const auto& part : list) parts.push_back(Assembly::narrowPart(part));
    Assembly assembly;
    assembly.initFromParts(-1, false, 1e-6, 1e-10, parts);
    seedGeometryRecord(assembly);
    // A default assembly is written as well, under a name of its own so that the filled one stays.
    seedGeometryRecord(Assembly(), "-empty");
}

void seedCurvesAndSurfaces()
{
    using vnvec::DVec2;
    using vnvec::DVec3;
    seedGeometryRecord(TolvexLine2(DVec2(0, 0), DVec2(1, 2)));
    seedGeometryRecord(TolvexLine3(DVec3(0, 0, 0), DVec3(1, 2, 3)));
    seedGeometryRecord(TolvexArc2({0, 0}, 2, 0, 1.5));
    seedGeometryRecord(TolvexArc3(DVec3(0, 0, 1), DVec3(1, 0, 0), DVec3(0, 1, 0), 2, 0.5, 3));
    // The last two numbers span 0 to 2 pi, a closed ellipse; the 3D one below covers only -1 to 2.
    seedGeometryRecord(TolvexEllipse2(DVec2(1, 1), 3, 1, 0.25, 0, 6.283185307179586));
    seedGeometryRecord(TolvexEllipse3(DVec3(0, 0, 0), DVec3(0, 1, 0), DVec3(0, 0, 1), 2, 1, -1, 2));
    seedGeometryRecord(TolvexPolyline2({DVec2(0, 0), DVec2(1, 0), DVec2(1, 1)}));
    seedGeometryRecord(TolvexPolyline3({DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(1, 1, 1)}));
    // With weights this is a rational curve; the 3D curve below passes an empty list and has none.
    seedGeometryRecord(TolvexBezier2({DVec2(0, 0), DVec2(1, 2), DVec2(2, 0)}, {1, 0.5, 1}));
    seedGeometryRecord(TolvexBezier3({DVec3(0, 0, 0), DVec3(1, 2, 0), DVec3(2, 0, 1), DVec3(3, 1, 1)}, {}));
    // Four control points of degree 2 need 4 + 2 + 1 = 7 knots, here with one interior knot at
    // 0.5.
    seedGeometryRecord(TolvexBSpline2(2, {0, 0, 0, 0.5, 1, 1, 1}, {DVec2(0, 0), DVec2(1, 2), DVec2(2, 0), DVec2(3, 1)}, {}));
    // Kept in a shared pointer because the extrusion, the revolution and the mapped curve below
    // are built on it too. Its points have x from 1 to 2, so it stays clear of the z axis it is
    // revolved about.
    const auto profile = std::make_shared<TolvexBSpline3>(
        1, std::vector<double>{0, 0, 1, 2, 2}, std::vector<DVec3>{DVec3(1, 0, 0), DVec3(2, 0, 1), DVec3(1, 0, 2)},
        std::vector<double>{1, 2, 1});
    seedGeometryRecord(*profile);
    const TolvexPlane plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -7, 7, -3, 3);
    seedGeometryRecord(plane);
    seedGeometryRecord(TolvexCylinder(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 2, 0, 3, -1, 1, false));
    seedGeometryRecord(TolvexCone(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 0.5, 0, 6, 0.5, 2));
    seedGeometryRecord(TolvexSphere(DVec3(1, 2, 3), DVec3(0, 0, 1), DVec3(1, 0, 0), 2, 0, 6, -1.5, 1.5));
    seedGeometryRecord(TolvexTorus(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 3, 1, 0, 6, 0, 6));
    std::vector<DVec3> net;
    // A 3 by 3 net with i running fastest. The height (i - 1)(j - 1) makes a saddle: 1 at the
    // corner (0, 0), -1 at (2, 0) and 0 along the middle lines.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) net.emplace_back(i, j, (i - 1) * (j - 1));
    // Three points in each direction need 3 + 2 + 1 = 6 knots for degree 2 and 3 + 1 + 1 = 5 for
    // degree 1.
    seedGeometryRecord(TolvexBSplineSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 0.5, 1, 1}, 3, 3, net, {}));
    seedGeometryRecord(TolvexExtrusionSurf(profile, DVec3(0, 1, 0), -1, 2));
    seedGeometryRecord(TolvexRevolutionSurf(profile, DVec3(0, 0, 0), DVec3(0, 0, 1), 0, 3));
    // The mapped classes wrap a curve or surface together with a transform, so these records hold
    // another geometry record's data and the map.
    seedGeometryRecord(TolvexMappedCurve2(std::make_shared<TolvexArc2>(DVec2(0, 0), 1.5, 0.3, 4), stretchAndShift(2)));
    seedGeometryRecord(TolvexMappedCurve3(profile, stretchAndShift(3)));
    seedGeometryRecord(TolvexMappedSurf(std::make_shared<TolvexPlane>(plane), stretchAndShift(3)));
}

void seedGeometryClasses(const std::shared_ptr<Geom>& rectangle, const std::shared_ptr<Geom>& block)
{
    // One map is shared by the three attributes; each only needs something to write.
    const auto map = std::make_shared<vngeom::GeomAssoc>(sampleMap());
    seedGeometryRecord(vngeom::AssocAttrib(map));
    seedGeometryRecord(vngeom::ExtAssocAttrib(map));
    seedGeometryRecord(vngeom::AssocHistoryAttrib(std::make_shared<AssocHistory>(map)));
    seedGeometryRecord(Geom0(0, 1, 0.0));
    // The coordinates are not ascending: the third point lies between the first two.
    const double ends[] = {0.0, 2.0, 0.5};
    seedGeometryRecord(Geom1Part(1, ends, 3, 1e-10));
    Geom1Assembly oneD;
    const double first[] = {0, 1};
    const double second[] = {2, 3, 4};
    // The intervals 0 to 1 and 2 to 4 do not touch, and each point count passed has to equal the
    // length of its array.
    std::vector<std::shared_ptr<Geom1Part>> intervals{std::make_shared<Geom1Part>(1, first, 2, 1e-10),
                                                      std::make_shared<Geom1Part>(1, second, 3, 1e-10)};
    // Built by hand because this initFromParts takes one tolerance, while seedAssemblies passes
    // two.
    oneD.initFromParts(-1, true, 1e-6, intervals);
    seedGeometryRecord(oneD);
    seedGeometryRecord(Geom1Assembly(), "-empty");
    // The second part of each assembly starts at x = 5, well away from the unit shape it is paired
    // with.
    seedAssemblies<Geom2Assembly>({rectangle, Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(5, 0, 6, 1))});
    seedAssemblies<Geom3Assembly>({block, Tolvex3Part::fromTables(tqtolvexgeom::blockTables({5, 0, 0}, {6, 1, 1}))});
    Geom2Virtual virtualRectangle;
    // The virtual geometry is built over a real one, hence the cast of the general pointer.
    virtualRectangle.initVirtual(geomreal_cast(rectangle));
    seedGeometryRecord(virtualRectangle);
    // The entity list names 3 twice, so a duplicate is part of the record.
    seedGeometryRecord(SelectionSerializable("inlet", "geom1", 2, {0, 3, 3}));
    seedGeometryRecord(*rectangle);
    seedGeometryRecord(*block);
    seedCurvesAndSurfaces();
}

void seedCarrierRecord(const vnbase::Serializable& record)
{
    seedSelected("factory_objects", tqfuzz::carrierClasses(), recordSeedName(record.getClassID()), record);
}

// A render carrier of the class with its base's fields set.
template <class Render>
void seedRenderCarrier()
{
    Render render;
    render.type = 2;
    render.id = 17;
    // The label holds characters that have to be escaped wherever it is written as markup.
    render.label = "edge & \"face\"";
    seedCarrierRecord(render);
}

std::shared_ptr<vndatacarrier::PostDataObject> postDataObject()
{
    using Rows = vndatacarrier::PostDataObject::Rows;
    vndatacarrier::PostDataInfo info;
    info.setIndex(static_cast<vndatacarrier::PostDataInfo::DataType>(3), 0);
    auto post =
        std::make_shared<vndatacarrier::PostDataObject>(static_cast<vndatacarrier::PostDataObject::Type>(5), info, 9);
    post->setProperty("title", "pressure");
    post->setBounds({{0, 1}, {0, 1}});
    // One row for each coordinate and one column for each point, so these are (0, 0), (1, 0) and
    // (0, 1).
    post->addVertices(std::make_shared<Rows>(Rows{{0, 1, 0}, {0, 0, 1}}));
    // One row here is one triangle of three point indices.
    post->addElementIndices(std::make_shared<vndatacarrier::PostDataObject::IndexRows>(
        vndatacarrier::PostDataObject::IndexRows{{0, 1, 2}}));
    post->addData(std::make_shared<Rows>(Rows{{1.5, -2, 0.25}}));
    // A single normal along z; the indices 0, 0, 0 point the three corners at it.
    post->setNormals(0, std::make_shared<vndatacarrier::PostDataObject::FloatRows>(
                            vndatacarrier::PostDataObject::FloatRows{{0, 0, 1}}), {0, 0, 0});
    // The three vertices belong to element 0, the only triangle.
    post->setVertexElems(0, {0, 0, 0});
    return post;
}

void seedCarrierClasses()
{
    seedCarrierRecord(*vectorInt({7, -3, 0}));
    PostData post(2, 3);
    post.getP() = {{0, 1, 0}, {0, 0, 1}};
    // Unlike the index rows of postDataObject, the triangle is a column here, with one row for
    // each corner. The data below holds one value for each of the three points.
    post.getT() = {{0}, {1}, {2}};
    post.getD() = {{1.5, 2, 3}};
    post.getGrouping() = {0};
    post.parttime = {0, 0.5};
    post.partvel = {{1, 0}};
    post.partstill = {1};
    seedCarrierRecord(post);
    tqstub::clear();
    // One call for each carrier class that needs no more than the base's fields; those with data
    // of their own are filled by hand below.
    seedRenderCarrier<vndatacarrier::RenderDrawGeom>();
    seedRenderCarrier<vndatacarrier::RenderDraw1D>();
    seedRenderCarrier<vndatacarrier::RenderDraw2D>();
    seedRenderCarrier<vndatacarrier::RenderDraw3D>();
    seedRenderCarrier<vndatacarrier::RenderGeom1D>();
    seedRenderCarrier<vndatacarrier::RenderGeom2D>();
    seedRenderCarrier<vndatacarrier::RenderDrawProj2D>();
    vndatacarrier::RenderGeom3D geom3(4);
    // The init functions take the entry count and return the map to fill, so the list assigned has
    // to have that many entries.
    geom3.initPointMap(3) = {0, 2, 1};
    geom3.initEdgeMap(2) = {1, 0};
    geom3.initFaceMap(1) = {0};
    geom3.initDomainMap(1) = {0};
    seedCarrierRecord(geom3);
    vndatacarrier::RenderDrawEdit2D edit(6);
    edit.setVertices({{false, 0, 0}, {true, 1, 0.5}});
    // The first and last rows repeat the positions of the two vertices above, (0, 0) and (1, 0.5).
    edit.setEdges({vndatacarrier::RenderDrawEdit2D::Edge(2, {{0, 0, 1}, {0.5, 1, 0.7}, {1, 0.5, 1}}, true, false)});
    seedCarrierRecord(edit);
    seedCarrierRecord(vndatacarrier::RenderMeshCollection(3));
    seedCarrierRecord(*postDataObject());
}

void seedGeometry()
{
    // The unit shapes are shared below: they are written themselves and serve as a base for the
    // virtual geometry, the manager, the assemblies and the native files.
    const std::shared_ptr<Geom> rectangle = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const std::shared_ptr<Geom> block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const std::shared_ptr<Geom> point = std::make_shared<Geom0>(0, 1, 0.0);
    const TolvexArc2 arc({0, 0}, 2, 0, 1.5);
    const TolvexPlane plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, -7, 7, -3, 3);
    seedEncoded("geom_objects", "rectangle", object(*rectangle));
    seedEncoded("geom_objects", "block", object(*block));
    // A vertex with tolerances of its own and a vertical edge without a curve, bent by a polyline.
    tqtolvexgeom::PartTables bentTables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    bentTables.vertices[2].relTol = 1e-3;
    bentTables.vertices[2].absTol = 0.25;
    // The polyline's single point lies at x = 1.25, outside the unit block, so the edge really
    // bends instead of running straight between its vertices.
    bentTables.edges[9].curve3 = nullptr;
    bentTables.edges[9].polyline = {{1.25, 0, 0.5}};
    seedEncoded("geom_objects", "bentblock", object(*Tolvex3Part::fromTables(bentTables)));
    seedEncoded("geom_objects", "point", object(*point));
    const double ends[] = {0.0, 2.0, 0.5};
    seedEncoded("geom_objects", "interval", object(Geom1Part(1, ends, 3, 1e-10)));
    seedEncoded("geom_objects", "arc", object(arc));
    seedEncoded("geom_objects", "plane", object(plane));
    // The block presented with its bottom edges 0 and 1 joined through vertex 1, which is ignored.
    Geom3Virtual virtualBlock;
    virtualBlock.initVirtual(geomreal_cast(block));
    vngeom::VirtualTopo& topo = *virtualBlock.virtualTopo();
    // Turns edge 0 into a composite of the real edges 0 and 1, listing two members.
    topo.setEntityFromText(1, 0, "Comp 2 Real 0 1 Real 1 1 ");
    // Edge 1 now lives inside the composite, so its own entry is removed and the later edges move
    // down by one.
    topo.fullEnts[1].erase(topo.fullEnts[1].begin() + 1);
    topo.setEntityFromText(0, 1, "Igno Real 1 ");
    // Moves the ignored vertex from place 1 to the end and the later ones down by one. The
    // presented vertices then take the first seven places, in line with the count set next.
    std::rotate(topo.fullEnts[0].begin() + 1, topo.fullEnts[0].begin() + 2, topo.fullEnts[0].end());
    // The block's 8 vertices and 12 edges are each one fewer, 7 and 11; the 6 faces and the domain
    // are unchanged.
    topo.numPhysics = {7, 11, 6, 1};
    seedEncoded("geom_objects", "virtualblock", object(virtualBlock));

    // A root and a child of it with its map and a snapshot.
    GeomManager manager;
    const std::shared_ptr<Geom> derived = rectangle->duplicate();
    // An identity map over the rectangle's 4 vertices, 4 edges and 1 face, as the duplicate has
    // the same entities as its source.
    derived->setAssocHistory(std::make_shared<AssocHistory>(vngeom::GeomAssoc::createIdentity({4, 4, 1}, false)));
    manager.addAssoc({rectangle, derived}, {{1}, {2, 5}}, {{1}}, 2);
    // The snapshot is taken from the same geometry that was added under the key 2, 5.
    manager.getAssocObject({2, 5}).adjInfo = std::make_shared<AssocAdjInfo>(*derived);
    seedEncoded("geom_objects", "geommanager", object(manager));
    // Written again, now behind a class selector, which also marks the manager's and the virtual
    // block's classes as seeded.
    seedGeometryRecord(manager);
    seedGeometryRecord(virtualBlock);
    seedGeometryClasses(rectangle, block);

    // Two geometries of different dimension in one file.
    std::vector<std::shared_ptr<Geom>> geoms{rectangle, point};
    const std::string binaryFile =
        savedFile("geoms.tvxbin", [&](const fs::path& file) { Geom::saveBinaryFile(geoms, file.wstring()); });
    const std::string textFile =
        savedFile("geoms.tvxtxt", [&](const fs::path& file) { Geom::saveTextFile(geoms, file.wstring()); });
    seed("geom_native_file", "two.tvxbin", static_cast<char>(tqfuzz::binaryEncoding) + binaryFile);
    seed("geom_native_file", "two.tvxtxt", static_cast<char>(tqfuzz::textEncoding) + textFile);

    const vngeom::GeomAssoc map = sampleMap();
    // The same map in two record versions. As kind 0 their selectors are 3 and 9, which tell the
    // reader the version to expect.
    for (const int version : {1, 3}) {
        std::vector<int> ints;
        map.getSerialization(version, ints);
        seed("assoc_records", "map-v" + std::to_string(version), assocSelector(0, version) + intBytes(ints));
    }
    // The history gets its own copy of the map, held by a shared pointer.
    const AssocHistory history(std::make_shared<vngeom::GeomAssoc>(map));
    std::vector<int> historyInts;
    history.getSerialization(AssocHistory::VERSION, historyInts);
    seed("assoc_records", "history", assocSelector(1, AssocHistory::VERSION) + intBytes(historyInts));
    const AssocAdjInfo adjacency(*block);
    const Writer snapshot = [&adjacency](OSerialStream& out) { adjacency.serialize(out); };
    // Two bytes come first here, the record kind with its version and then the encoding, because
    // this record exists in both encodings.
    seed("assoc_records", "adjacency.bin",
         std::string{assocSelector(2, 5), static_cast<char>(tqfuzz::binaryEncoding)} + binary(snapshot));
    seed("assoc_records", "adjacency.txt",
         std::string{assocSelector(2, 5), static_cast<char>(tqfuzz::textEncoding)} + text(snapshot));
}

// --- sketches and images ---

std::string propertyBytes(const Writer& write) { return binary(write); }

void seedSketches()
{
    // After the leading 6 come the 2 and two coordinate pairs, (0, 0) and (1, 1).
    const std::string twoPoints = propertyBytes([](OSerialStream& out) { out << 6 << 2 << 0.0 << 0.0 << 1.0 << 1.0; });
    const std::string segment =
        propertyBytes([](OSerialStream& out) { out << 9 << 1 << 0.0 << 0.0 << 1 << 1.0 << 1.0; });
    // The byte 1 marks bare property bytes, the byte 0 a whole record. A string literal works for
    // 1 only: one holding a zero byte would count as empty, which is why the record's prefix is
    // built from a list of chars.
    seed("sketch_features", "points", "\x01" + twoPoints);
    seed("sketch_features", "segment", "\x01" + segment);
    FreeDEMUpdateData record(1);
    // The keys 2 and 4 occur in both maps, so each feature has object ids as well as properties.
    record.featureObjectIds = {{2, {3, 7}}, {4, {5}}};
    record.featureProperties = {{2, {twoPoints.begin(), twoPoints.end()}}, {4, {segment.begin(), segment.end()}}};
    // Binary only: the text encoding cannot carry every byte of the properties.
    seed("sketch_features", "record.bin",
         std::string{'\x00', static_cast<char>(tqfuzz::binaryEncoding)} + binary(object(record)));
}

void seedImages()
{
    // Without the graphics library no image seed is written and the run continues; it is not
    // counted as a failure.
    if (!vnbase::loadGraphicsMagick("tqfuzz-seeds")) return;
    vnutil::Image image(3, 2, vnutil::Image::RGBA, 72, false);
    // The factor runs from 1 at (0, 0) to 5 at (2, 1), giving at most 0x50A0F140, which still fits
    // an int. The four bytes of a pixel differ from each other, so swapped channels would show.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.setPixel(x, y, vnutil::Image::RGBA, static_cast<int>(0x10203040u * (x + 2 * y + 1)));
    // An extension's place in this list is the first byte of its seed, so the order is part of the
    // input format. The loop's 5 has to follow the list's length.
    const char* const extensions[] = {".png", ".gif", ".tif", ".bmp", ".jpg"};
    for (int k = 0; k < 5; ++k) {
        const std::string bytes = savedFile(std::string("image") + extensions[k], [&](const fs::path& file) {
            vnutil::saveImage(image, file.string(), false);
        });
        seed("image_files", std::string("small") + extensions[k], static_cast<char>(k) + bytes);
    }
}

// --- mesh files ---

// A binary STL file of the facets (nine corner numbers each), its numbers little-endian or, with
// reversed, byte-reversed.
std::string stlBinary(const std::vector<float>& corners, bool reversed)
{
    // An 80-byte header, a 4-byte count, then 50 bytes for each facet: 12 for the normal, 36 for
    // the corners and 2 at the end. Three facets make 84 + 150 = 234 bytes.
    std::string out(80, ' ');
    const auto append = [&](const void* number) {
        // The count and the floats are both four bytes long, so one helper serves both. It copies
        // the machine's order, which is little-endian only on a little-endian machine.
        std::string bytes(static_cast<const char*>(number), 4);
        if (reversed) std::reverse(bytes.begin(), bytes.end());
        out += bytes;
    };
    // The division drops an incomplete last facet, and the loop's bound leaves it out too, so the
    // count matches the facets written.
    const std::int32_t count = static_cast<std::int32_t>(corners.size() / 9);
    append(&count);
    for (std::size_t f = 0; f + 9 <= corners.size(); f += 9) {
        // The normal is written as zeros, so a reader that wants one has to compute it from the
        // corners.
        out.append(12, '\0');
        for (std::size_t k = f; k < f + 9; ++k) append(&corners[k]);
        out.append(2, '\0');
    }
    return out;
}

std::string stlFacet(const char* a, const char* b, const char* c)
{
    // The normal is the same for every facet, whichever way its corners turn.
    return std::string("facet normal 0 0 1\n outer loop\n  vertex ") + a + "\n  vertex " + b + "\n  vertex " + c +
           "\n endloop\nendfacet\n";
}

void seedMeshFiles()
{
    // Two solids, the second unnamed. One vertex uses decimal commas, and the last facet's third
    // corner is only 1e-13 off the line through the other two, so it is almost without area.
    seed("stl_files", "solids.stl",
         "solid block\n" + stlFacet("0 0 0", "1 0 0", "0 1 0") + stlFacet("0 0 0", "0 1 0", "0 0 1") +
             stlFacet("0 0 0", "0 0 1", "1 0 0") + stlFacet("1 0 0", "0 0 1", "0,5 0,5 0") + "endsolid block\nsolid\n" +
             stlFacet("2 0 0", "3 0 0", "2.5 1e-13 0") + "endsolid\n");
    // Twenty-seven numbers, three facets: two that form the unit square and one whose corners lie
    // on the x axis, with no area.
    const std::vector<float> corners = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 1, 0, 0};
    seed("stl_files", "little.stl", stlBinary(corners, false));
    seed("stl_files", "reversed.stl", stlBinary(corners, true));
    // Four points and four triangles; -1 ends each face in the index list.
    seed("vrml_files", "tetrahedron.wrl",
         std::string("#VRML V1.0 ascii\n# a comment\nSeparator {\n Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 0 0 1 ] }\n"
                     " IndexedFaceSet { coordIndex [ 0, 2, 1, -1, 0, 1, 3, -1, 0, 3, 2, -1, 1, 2, 3, -1 ] }\n}\n"));
    // The inner Separator lists two points and the outer level a single one without brackets,
    // while the face set asks for the points 0 to 2. This exercises how coordinates are scoped.
    seed("vrml_files", "nested.wrl",
         std::string("#VRML V1.0 ascii\nSeparator { Separator { Coordinate3 { point [ 0 0 0, 1 0 0 ] } }\n"
                     " Coordinate3 { point 0 1 0 }\n IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }\n"));
    // The named part is used twice more, once under a translation, rotation and scale inside a
    // TransformSeparator and once after a matrix. The matrix keeps its translation 4 5 6 in the
    // last row.
    seed("vrml_files", "parts.wrl",
         std::string("#VRML V1.0 ascii\nDEF part Separator {\n Transform { translation 1 0 0 rotation 0 0 1 0.5"
                     " scaleFactor 2 1 1 scaleOrientation 0 1 0 0.2 center 0 1 0 }\n"
                     " Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n"
                     "TransformSeparator { Translation { translation 0 0 3 } Rotation { rotation 1 0 0 1 }\n"
                     " Scale { scaleFactor 1 2 3 } USE part }\n"
                     "MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1 }\nUSE part\n"));
}

// --- DXF files ---

std::string dxfPairs(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // A DXF group is two lines, the code and then its value, and order matters, so the pairs are a
    // list and not a map.
    std::string out;
    for (const auto& [code, value] : pairs)
        out += std::string(code) + "\n" + value + "\n";
    return out;
}

void seedDxfFiles()
{
    // The writer's own file of a closed square and an isolated point.
    {
        tqtolvexgeom::PartTables t = tqtolvexgeom::rectangleTables(0, 0, 2, 1);
        // The added vertex belongs to no edge, which makes it an isolated point.
        t.vertices.push_back({{5.0, 5.0, 0.0}});
        // Written directly in the corpus folder, which must exist by now; the seeds main writes
        // earlier have created it.
        const fs::path path = corpus / "writer.dxf.tmp";
        DxfWriter::write({Tolvex2Part::fromTables(std::move(t))}, path.wstring());
        std::ifstream in(path, std::ios::binary);
        seed("dxf_files", "writer.dxf", std::string(std::istreambuf_iterator<char>(in), {}));
        // Closed before removal, because some platforms refuse to delete an open file.
        in.close();
        fs::remove(path);
    }
    // The header names the code page in which the single bytes 0xFC and 0xE4 of the names below
    // are letters. In such literals the letter after the escape must not be a hex digit, or it
    // would be read as part of it.
    const std::string header = dxfPairs({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$ACADVER"}, {"1", "AC1015"},
                                         {"9", "$DWGCODEPAGE"}, {"3", "ANSI_1252"}, {"0", "ENDSEC"}});
    // Nested blocks: the drawing inserts Outer, turned by 30, stretched by 2 in x and with a
    // downward extrusion; Outer inserts the first block as an array of 2 columns and 3 rows, 5
    // apart. The arc's layer name is a \U+ escape.
    seed("dxf_files", "blocks.dxf",
         header + dxfPairs({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "T\xfcr"}, {"10", "1"},
                            {"20", "0"}, {"0", "LINE"}, {"8", "W\xe4nde"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"},
                            {"0", "ARC"}, {"8", "\\U+5C64"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}, {"51", "90"},
                            {"230", "-1"}, {"0", "ENDBLK"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "Outer"}, {"10", "0"},
                            {"20", "0"}, {"0", "INSERT"}, {"8", "W\xe4nde"}, {"2", "T\xfcr"}, {"10", "0"}, {"20", "0"},
                            {"70", "2"}, {"71", "3"}, {"44", "5"}, {"45", "5"}, {"0", "ENDBLK"}, {"0", "ENDSEC"},
                            {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "INSERT"}, {"8", "W\xe4nde"}, {"2", "Outer"},
                            {"10", "3"}, {"20", "4"}, {"41", "2"}, {"50", "30"}, {"230", "-1"}, {"0", "ENDSEC"},
                            {"0", "EOF"}}));
    // One entity of each curve kind. The first spline has 7 control points of degree 3 and so 7 +
    // 3 + 1 = 11 knots, and its last three points repeat the first three, which closes it
    // smoothly. The second spline gives fit points only. Bulges of 0.5 and -1 make arcs, the
    // latter a half circle.
    seed("dxf_files", "curves.dxf",
         dxfPairs({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LWPOLYLINE"}, {"8", "P"}, {"70", "1"}, {"10", "0"},
                   {"20", "0"}, {"42", "0.5"}, {"10", "4"}, {"20", "0"}, {"10", "4"}, {"20", "3"}, {"230", "-1"},
                   {"0", "POLYLINE"}, {"8", "P"}, {"70", "0"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}, {"42", "-1"},
                   {"0", "VERTEX"}, {"10", "2"}, {"20", "0"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"}, {"70", "128"},
                   {"0", "SEQEND"}, {"0", "SPLINE"}, {"8", "S"}, {"71", "3"}, {"40", "0"}, {"40", "1"}, {"40", "2"},
                   {"40", "3"}, {"40", "4"}, {"40", "5"}, {"40", "6"}, {"40", "7"}, {"40", "8"}, {"40", "9"},
                   {"40", "10"}, {"10", "0"}, {"20", "0"}, {"10", "2"}, {"20", "0"}, {"10", "2"}, {"20", "2"},
                   {"10", "0"}, {"20", "2"}, {"10", "0"}, {"20", "0"}, {"10", "2"}, {"20", "0"}, {"10", "2"},
                   {"20", "2"}, {"0", "SPLINE"}, {"8", "S"}, {"71", "3"}, {"11", "0"}, {"21", "0"}, {"11", "1"},
                   {"21", "1"}, {"0", "ELLIPSE"}, {"8", "E"}, {"10", "1"}, {"20", "1"}, {"11", "3"}, {"21", "0"},
                   {"40", "0.5"}, {"41", "0"}, {"42", "1.5"}, {"0", "CIRCLE"}, {"8", "E"}, {"10", "0"}, {"20", "0"},
                   {"40", "2"}, {"0", "SOLID"}, {"8", "F"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"},
                   {"12", "0"}, {"22", "1"}, {"13", "1"}, {"23", "1"}, {"0", "POINT"}, {"8", "F"}, {"10", "7"},
                   {"20", "8"}, {"0", "ENDSEC"}, {"0", "EOF"}}));
}

// --- block transfers ---

template <typename Sender>
std::vector<char> framed(Sender& sender, int maxLength)
{
    std::vector<char> input, block;
    // Starts the transfer again, so one sender can be framed several times with different block
    // lengths, as seedTransfers does.
    sender.init();
    // An empty block marks the end of the transfer; it is not added to the input.
    for (sender.getBlock(maxLength, block); !block.empty(); sender.getBlock(maxLength, block))
        tqfuzz::appendBlock(input, block);
    return input;
}

void seedTransfers()
{
    BlockSerialization ints(vectorInt({1, 2, 3, -4}));
    seed("block_transfer", "blocks16", framed(ints, 16));
    // The same object in shorter blocks: 5 is no multiple of an int's size, so values can be split
    // between blocks.
    seed("block_transfer", "blocks5", framed(ints, 5));
    BlockSerialization empty(vectorInt({}));
    seed("block_transfer", "empty", framed(empty, 64));

    auto sample = std::make_shared<tqfuzz::InPlaceSample>();
    sample->values = {1.5, -2.0};
    // The pairs include an empty key and an empty value, so strings of length zero occur on both
    // sides.
    sample->pairs = {{"a", "xyz"}, {"", "v"}, {"name", ""}};
    InPlaceBlockSerialization inPlace(sample);
    seed("inplace_transfer", "blocks16", framed(inPlace, 16));
    seed("inplace_transfer", "blocks3", framed(inPlace, 3));
}

// --- text ---

std::string bytesOf(const void* data, std::size_t size)
{
    // size counts bytes, not elements, so callers multiply by the element size or pass sizeof of a
    // whole array.
    return std::string(static_cast<const char*>(data), size);
}

void seedText()
{
    // One-, two- and three-byte characters in UTF-8 terms and a surrogate pair for U+1F600. The
    // closing 0 ends the string, as the constructor receives no length.
    const unsigned short units[] = {0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0x7A, 0};
    const vnbase::UString unicode(units);
    std::string utf8;
    unicode.getUtf8Str(utf8);
    utf8.pop_back();  // the NUL that getUtf8Str appends
    const std::string utf16 = bytesOf(unicode.getCodeUnits(), unicode.getCodeUnitCount() * sizeof(unsigned short));
    seed("ustring", "utf16", utf16);
    seed("ustring", "utf8", utf8);
    seed("utf_convert", "utf16", utf16);
    seed("utf_convert", "utf8", utf8);
    // The same range as whole code points, up to the highest one in Unicode, 0x10FFFF. There is no
    // closing zero, so the seed is exactly 20 bytes.
    const std::uint32_t codePoints[] = {0x41, 0xE9, 0x20AC, 0x1F600, 0x10FFFF};
    seed("utf_convert", "utf32", bytesOf(codePoints, sizeof codePoints));

    const std::wstring path = L"/models/caf\u00e9/\u20ac/part 1.tvxbin";
    // wchar_t is two bytes wide on some platforms and four on others, so this seed's bytes depend
    // on where the program runs.
    seed("multibyte", "path", bytesOf(path.data(), path.size() * sizeof(wchar_t)));

    // The smallest int is written as a difference because 2147483648 itself does not fit an int.
    seed("string_parsers", "int", vnutil::toString(-2147483647 - 1));
    seed("string_parsers", "double", vnutil::toString(-1.25e-300));
    seed("string_parsers", "complex", vnutil::toString(std::complex<double>(1.5, -2)));
    seed("string_parsers", "bool", std::string("true"));
    // Includes a bare newline, a CR LF pair and blanks at the end, which a parser that trims or
    // normalises would change.
    seed("string_parsers", "escaped", vnutil::xmlEscape("a<b & \"c\"\n'd'\r\n  trailing  "));

    // The leading zero byte is built with a count, as a literal would end at it. The text names
    // the same body twice, has non-numeric vertex ids and one of 2^32 + 1, and ends without a
    // newline.
    seed("cad_ids_file", "bodies",
         std::string(1, '\0') + "ContainerAttribName: c\nEntityId: 1, 2, 3\nBodyName: wheel\nEdgeId: 4, 5, 6\n"
                              "VertexId: a, b, 4294967297\nColorAttribName: truecolor\nUnchangedBodyId: BodyName$wheel\n"
                              "CheckMissingPSIDs: true\nBodyName: wheel\nFaceId: 7, 8, 9");
    // The other first byte, with CR LF line ends, lists that are not in ascending order, and one
    // FaceId line whose last field is missing.
    seed("cad_ids_file", "lists",
         std::string(1, '\1') + "KeyPrefix: k\r\nEdgeColorAttribName: color\r\nFaceId: 1, 2, 30  10 20\r\n"
                              "FaceId: 3, 4, 20 10 30\r\nFaceId: 5, 6, \r\nEntityId: 1, 1, 5\r\nEdgeId: 2, 2, 5\r\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Set before any seeding, as the seed functions build their paths from it.
    corpus = argv[1];
    // The start-up calls come before the records that depend on them: these two before seedXml and
    // what follows, the geometry's before seedGeometry.
    tqfuzz::startUp();
    tqfuzz::startUpCarriers();
    seedXml();
    seedTypedValues();
    seedRecords();
    seedNativeFile();
    tqfuzz::startUpGeometry();
    seedGeometry();
    seedSketches();
    seedImages();
    seedMeshFiles();
    seedDxfFiles();
    seedTransfers();
    seedText();
    seedCarrierClasses();
    // Checked last, once the geometry and carrier records have been noted. A class added to a
    // table without a seed here is reported by name.
    const std::vector<std::string> missing = classesWithoutSeed();
    for (const std::string& id : missing) std::fprintf(stderr, "fuzz_seeds: no record of the class %s\n", id.c_str());
    // The seeds are on disk either way; the exit code 1 makes a class without one fail the run,
    // while 2 is kept for wrong usage.
    return missing.empty() ? 0 : 1;
}
