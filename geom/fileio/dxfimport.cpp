/*
 * Turns the parsed records of a DXF file into geometry, grouped by layer. convertToGeoms resolves
 * the options into a map keyed by the chosen layers, lets expandEntities fill it with objects, and
 * passes it to formLayers. There a layer's objects either go to geoms as they are or pass through
 * formLayer, which unites them and composes one part. The reader's members carry the state: gtol,
 * repairtol and coercion must be set before layers are formed, and geoms and warnings are emptied
 * on the way to expansion.
 */
#include "tqgeom/csgopts.h"
#include "tqgeom/dxfreader.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/geommeshimport.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <charconv>

namespace vngeom {

namespace {
namespace dxfimport {

constexpr const char* source = "dxfreader";

// The shortest decimal form that reads back to the same double.
std::string shortest(double value)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 leave room and to_chars cannot run out.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The key whose text ends with "#" followed by the layer and the tolerance.
std::string withLayerAndTol(const std::string& key, const std::string& layer, double tol)
{
    // The key already ends with "#": layer "WALLS" and tolerance 0.5 append "WALLS#0.5".
    return key + layer + "#" + shortest(tol);
}

[[noreturn]] void invalidLayers(int line) { throw vnbase::Exception(source, line, "Invalid_layer_specification"); }

// The chosen layers as the keys of an empty collection.
DxfLayerGeomsMap chosenLayers(const vnbase::Prop& options, const DxfReader& reader)
{
    DxfLayerGeomsMap chosen;
    // Without the option the whole layerSet is chosen. Indexing the map creates an empty entry,
    // and the presence of that key is what convertIfLayerSelected tests.
    if (!options.got("layers")) {
        for (const std::string& name : reader.layerSet)
            chosen[name];
        return chosen;
    }
    std::vector<std::string> names;
    std::vector<int> numbers;
    if (options.isVectorString("layers"))
        names = options.getVectorString("layers");
    else if (options.isString("layers"))
        names = {options.getString("layers")};
    else if (options.isVectorInt("layers"))
        numbers = options.getVectorInt("layers");
    else if (options.isInt("layers"))
        numbers = {options.getInt("layers")};
    for (const std::string& name : names) {
        if (!reader.layerSet.count(name))
            invalidLayers(__LINE__);
        chosen[name];
    }
    // Numbers count from 1 in the order in which setLayer first met the layers. With three layers
    // 1 to 3 are valid, while 0 and 4 throw. A layer given twice lands on the same key.
    for (const int k : numbers) {
        if (k < 1 || k > static_cast<int>(reader.layers.size()))
            invalidLayers(__LINE__);
        chosen[reader.layers[static_cast<std::size_t>(k - 1)]];
    }
    return chosen;
}

// Returns 0 for solid, 1 for curve and 2 for off; a missing option, a value that is no string or
// an unknown word keeps current.
int coercionCode(const vnbase::Prop& options, int current)
{
    if (!options.got("coercion") || !options.isString("coercion"))
        return current;
    const std::string value = options.getString("coercion");
    // "surface" imports like "curve", so the result does not depend on an earlier call.
    return value == "solid" ? 0 : value == "curve" || value == "surface" ? 1 : value == "off" ? 2 : current;
}

// The union of the layer's objects, split by dimension and composed under the coercion.
std::shared_ptr<Geom2Part> layerObject(std::vector<std::shared_ptr<Geom>>& objects, const DxfReader& reader,
                                       vnutil::RunInfo& run, vnutil::RunLog& log, double progress)
{
    auto record = std::make_shared<BooleanOpts>();
    record->flag8 = false;
    record->flag9 = false;
    record->flag10 = false;
    vnbase::Prop unionOpts, unionOut;
    unionOpts.set("csgopts", std::shared_ptr<CsgOpts>(record));
    unionOpts.setDouble("repairtol", reader.repairtol);
    Geom::csgPropCheck(unionOpts, 2);
    // The union works with repairtol; gtol is set on the united part afterwards, with its type and
    // resolution tolerance kept.
    std::shared_ptr<Geom2Part> part = geom2part_cast(Geom::csg(objects, 2, false, unionOpts, unionOut, run));
    part->init(part->getType(), reader.gtol, part->getResTol());
    part->applyTolerance();
    if (run.isActive())
        log.setProgress(progress);
    std::vector<std::shared_ptr<Geom>> pieces;
    for (int index = 0; index < 3; ++index)
        pieces.push_back(tolvexGeomUtil()->createGeom2(index));
    // splitInto takes the pieces from index 2 down to 0, whereas comp below receives the vector in
    // rising order.
    part->splitInto(pieces[2], pieces[1], pieces[0]);
    vnbase::Prop compOpts, compOut;
    // Coercion 2 does not get here, since formLayers handles it itself, so the else branch stands
    // for curve.
    if (reader.coercion == 0)
        compOpts.setString("solidify", "on");
    else
        compOpts.setString("coercion", "curve");
    compOpts.setDouble("gtol", reader.gtol);
    return geom2part_cast(Geom::comp(pieces, 2, compOpts, compOut, run));
}

// Null for any other type; formLayer then keeps the part but logs no success message.
const char* successKey(int type)
{
    switch (type) {
    case 2:
        return "Successfully_created_solid_of_layer_'X'#";
    case 1:
        return "Successfully_created_curve_object_of_layer_'X'#";
    case 0:
        return "Successfully_created_point_object_of_layer_'X'#";
    case -1:
        return "Successfully_created_mixed_object_of_layer_'X'#";
    default:
        return nullptr;
    }
}

}  // namespace dxfimport
}  // namespace

// A layer that fails or comes out empty leaves a warning and adds nothing to geoms, so the
// remaining layers are still formed. Cancellation alone is passed on as an exception.
void DxfReader::formLayer(const std::string& name, std::vector<std::shared_ptr<Geom>>& objects, DxfRunner& runner,
                          vnutil::RunInfo& run, double progress)
{
    const bool solid = coercion == 0;
    try {
        const std::shared_ptr<Geom2Part> part = dxfimport::layerObject(objects, *this, run, *runner.log, progress);
        if (part->empty()) {
            addWarning(dxfimport::withLayerAndTol(
                           solid ? "No_geometry_created_when_forming_solids_for_layer_X_with_repair_tolerance_Y#"
                                 : "No_geometry_created_when_knitting_curves_for_layer_X_with_repair_tolerance_Y#",
                           name, repairtol),
                       runner);
            return;
        }
        geoms.push_back(part);
        if (const char* key = dxfimport::successKey(part->getType()))
            runner.log->addMessage(key + name);
    } catch (const vnbase::CancelException&) {
        throw;
    } catch (const vnbase::Exception& e) {
        // A cancellation can also arrive as a plain Exception, told by the start of its first
        // message. Without this test it would be reported as a failed layer and the loop in
        // formLayers would go on.
        if (e.getMessage(0).rfind("<CANCEL>", 0) == 0)
            throw;
        addWarning(dxfimport::withLayerAndTol(solid ? "Failed_to_create_solid_of_layer_X_with_repair_tolerance_Y#"
                                                    : "Failed_to_create_curve_object_of_layer_X_with_repair_tolerance_Y#",
                                              name, repairtol),
                   runner);
    }
}

void DxfReader::formLayers(DxfLayerGeomsMap& layerGeoms, DxfRunner& runner)
{
    vnutil::RunInfo& run = *runner.info;
    vnutil::RunLog& log = *runner.log;
    double progress = runner.progressStart + runner.progressSpan;
    // Shares the progress left after expansion among the layers. Starting from 0.5 with four
    // layers, step is 0.125 and half 0.0625, so the first layer reports 0.5625 after its union and
    // 0.625 when done.
    const double step = (1.0 - progress) / static_cast<double>(layerGeoms.size());
    const double half = 0.5 * step;
    for (auto& [name, objects] : layerGeoms) {
        if (objects.empty()) {
            log.addMessage("Layer_'X'_is_empty#" + name);
        } else if (coercion == 2) {
            if (run.isActive())
                log.setProgress(progress + half);
            // With coercion off the objects enter geoms one by one, neither united nor composed.
            geoms.insert(geoms.end(), objects.begin(), objects.end());
            log.addMessage("Successfully_imported_layer_'X'#" + name);
        } else {
            formLayer(name, objects, runner, run, progress + half);
        }
        if (run.isActive()) {
            progress += step;
            log.setProgress(progress);
        }
    }
}

void DxfReader::convertToGeoms(vnbase::Prop& options, vnutil::RunInfo& run)
{
    GeomMeshImport::checkGeomImport(options, 2, true);
    gtol = options.getDouble("gtol");
    repairtol = options.getDouble("repairtol");
    // An invalid layer throws here, before geoms is cleared, so the result of an earlier call
    // survives; gtol and repairtol have already been replaced.
    DxfLayerGeomsMap layerGeoms = dxfimport::chosenLayers(options, *this);
    checkExpansion(layerGeoms);
    // The member is its own default: a call without the option uses the coercion left by the call
    // before.
    coercion = dxfimport::coercionCode(options, coercion);
    vnutil::RunLog log(run, true, false);
    if (run.isActive())
        run.setProgressMessage("Analyzing_DXF_entities");
    // Counts a block's records once, however often the block is inserted: 10 entities and blocks
    // of 3 and 4 give 17.
    std::size_t records = entities.size();
    for (const DxfBlock& block : blocks)
        records += block.entities.size();
    nConverted = 0;
    DxfRunner runner{&run, &log, 0.0, 0.5, static_cast<int>(records), 0};
    geoms.clear();
    warnings.clear();
    warningSet.clear();
    // These go straight to the log, not through addWarning, so they are not among the warnings
    // that decide about failure below.
    for (const std::string& name : unsupportedEntities)
        log.addWarning("Ignored_unsupported_entity_X#" + name);
    expandEntities(entities, runner, layerGeoms);
    // The spread counts, not the height: with repairtol 0.01, bounds of 5 and 5 pass silently,
    // while 0 and 0.02 give the warning.
    if (maxZ - minZ > repairtol)
        addWarning("Non-zero_Z_coordinates_ignored", runner);
    if (run.isActive())
        run.setProgressMessage("Creating_composite_objects");
    formLayers(layerGeoms, runner);
    // An empty result without warnings, as when the chosen layers hold no objects, returns
    // normally. With warnings it fails, and they move into the exception, leaving none behind in
    // the reader.
    if (geoms.empty() && !warnings.empty()) {
        vnbase::Exception failure(dxfimport::source, __LINE__, "No_geometry_was_imported");
        for (const std::string& warning : warnings)
            failure.add(dxfimport::source, __LINE__, warning);
        warnings.clear();
        warningSet.clear();
        throw failure;
    }
}

}  // namespace vngeom
