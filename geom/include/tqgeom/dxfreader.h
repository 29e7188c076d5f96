#pragma once

#include "tqgeom/tqgeom_export.h"

#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Geom;

namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
class RunLog;
}  // namespace vnutil

namespace vngeom {

class DxfEntity;
class DxfReader;

// The run state of one conversion of a reader's records; owns nothing.
struct DxfRunner {
    vnutil::RunInfo* info = nullptr;
    vnutil::RunLog* log = nullptr;
    double progressStart = 0;
    double progressSpan = 1;
    // The records of the ENTITIES section and of every block.
    int nEntities = 0;
    // The reader's nConverted after the last record that finished.
    int nDone = 0;

    // Throws the cancel exception "<CANCEL>DXF_import_cancelled" when the active run was cancelled.
    void checkCancelled() const;
};

// Per selected layer the objects created for it so far, in creation order.
using DxfLayerGeomsMap = std::map<std::string, std::vector<std::shared_ptr<Geom>>>;

// Base of the entity records. A record's constructor reads its pairs from the reader's current
// pair on and leaves the code-0 pair that ends it current; it must not outlive its reader.
class TQGEOM_API DxfEntity {
public:
    // Reading: dxfentities.cpp.
    explicit DxfEntity(DxfReader* reader);
    DxfEntity(const DxfEntity&) = delete;
    DxfEntity& operator=(const DxfEntity&) = delete;
    virtual ~DxfEntity();

    // Appends the record's 2D objects to the list of its layer.
    virtual void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) = 0;
    // convert into the list of the record's layer when that layer is a key, else nothing.
    virtual void convertIfLayerSelected(DxfRunner& runner, DxfLayerGeomsMap& layerGeoms);

    // Sets layer and registers the name with the reader.
    void setLayer(const std::string& name);
    // A group the record does not handle: 210, 220, 230 set the extrusion, 67 with the value 1
    // marks a paper-space record, the rest is ignored.
    void readCommonCode(int code, const std::string& value);

    DxfReader* reader;
    std::string layer;
    std::array<double, 3> extrusion{0.0, 0.0, 1.0};
    // Group 67 set: a record of the ENTITIES section then belongs to a paper-space layout, not to
    // the model, and the reader leaves it out; inside a block the inserting record's space counts.
    bool paperSpace = false;
    // Set once the record counted in the reader's nConverted.
    bool progressCounted = false;

    // Conversion helpers: dxfconvert.cpp.
    // Counts the record once in the reader's nConverted, polls cancellation, reports progress.
    void stepProgress(DxfRunner& runner);
    // Whether the extrusion, taken as a direction (a non-zero vector of any length), points
    // down; refuses one that is zero or other than plus or minus Z within repairtol
    // ("Only_dxf_files_describing_2d_geometries_can_be_imported").
    bool extrusionPointsDown() const;
    // extrusionPointsDown, mirroring the objects first to last (exclusive) in x when it does.
    void applyExtrusion(std::vector<std::shared_ptr<Geom>>& geoms, int first, int last) const;
};

// Reads one DXF file, completely, in its constructor: the BLOCKS section into named blocks and the
// first ENTITIES section into records, the layers in order of first appearance, the Z extremes
// and the names of the entity types met and skipped. Every failure is a vnbase::Exception with the
// source "dxfreader"; a broken file is "Error_parsing_file" with ("Line_number", n) and the file's
// name and line as detail ("plan.dxf, line n"). Used by one thread at a time.
class TQGEOM_API DxfReader {
public:
    struct DxfBlock {
        std::string name;
        double x = 0.0, y = 0.0;
        std::vector<std::shared_ptr<DxfEntity>> entities;
    };

    // Reading: dxfreader.cpp.
    explicit DxfReader(const std::wstring& path);
    DxfReader(const DxfReader&) = delete;
    DxfReader& operator=(const DxfReader&) = delete;
    ~DxfReader();

    int getLayerCount() const { return static_cast<int>(layerSet.size()); }
    // The layer names under the checked key "layers".
    void getLayers(vnbase::Prop& out) const;
    const std::vector<std::shared_ptr<Geom>>& getGeoms() const { return geoms; }
    // The warning keys under "warnings", unchecked.
    void getWarnings(vnbase::Prop& out) const;
    // Keeps and logs a key not yet kept, while fewer than 30 are.
    void addWarning(const std::string& key, DxfRunner& runner);

    // The next group-code/value pair into code and value; the value drops the control bytes.
    void readCodeValuePair();
    [[noreturn]] void throwCorruptFileF(const char* file, int line) const;
    // Widens the Z range by the value.
    void checkZ(std::string value);
    // The record of the entity the current code-0 pair names, appended to out; false, with the
    // name noted as unsupported and nothing read, for a type without record. Outside a block a
    // paper-space record is read and passed over, noted as "<NAME> (paper space)", its layers and
    // Z values not registered; inside a block every record is kept, as the space of the insert
    // that draws the block places it.
    bool readEntity(std::vector<std::shared_ptr<DxfEntity>>& out, bool inBlock);
    bool isPair(int groupCode, const char* text) const { return code == groupCode && value == text; }
    // A layer or block name of the file as UTF-8: taken as UTF-8 from release AC1021 on, before
    // it converted from the file's $DWGCODEPAGE (ANSI_1252 when absent); \U+XXXX escapes decoded.
    std::string decodeName(const std::string& raw) const;

    // Conversion to geometry: dxfimport.cpp.
    // The chosen layers' records into 2D objects, one per layer under "solid" and "curve" (its
    // objects united, split and composed), every object under "off", into geoms; the warnings
    // into warnings. Options are checked for a 2D import first. "Invalid_layer_specification"
    // for a layer the file lacks, before anything changes; "No_geometry_was_imported", carrying
    // every warning, when nothing was made but something warned. A cancel ends the call.
    void convertToGeoms(vnbase::Prop& options, vnutil::RunInfo& run);
    // Every layer's objects, in name order, into geoms as convertToGeoms forms them, with the
    // layer messages on the runner's log; the progress runs from the end of the runner's span to 1.
    void formLayers(DxfLayerGeomsMap& layerGeoms, DxfRunner& runner);
    // Block expansion: dxfconvert.cpp.
    // convertIfLayerSelected of every record, in order.
    void expandEntities(const std::vector<std::shared_ptr<DxfEntity>>& records, DxfRunner& runner,
                        DxfLayerGeomsMap& layerGeoms);
    // The records of the first block of the name into layerGeoms, moved by minus its base point.
    // "No_inserted_entities_for_block_X#" plus the name when no layer gained an object, when the
    // file defines no block of the name, or when the block is already being expanded (a block
    // inserting itself) or would nest deeper than 64 blocks, which is then skipped.
    void expandBlock(const std::string& name, DxfRunner& runner, DxfLayerGeomsMap& layerGeoms);
    // Refuses, with "Error_parsing_file" and the block's name as detail, inserts on the chosen
    // layers whose expansion would make more than 10^6 copies in all (nesting multiplied through)
    // or that reach a block inserting itself, directly or through others. Nothing is converted.
    void checkExpansion(const DxfLayerGeomsMap& layerGeoms) const;

    std::ifstream stream;
    int lineNumber = 0;
    int code = 0;
    std::string value;
    std::vector<DxfBlock> blocks;
    std::vector<std::shared_ptr<DxfEntity>> entities;
    std::set<std::string> layerSet;
    std::vector<std::string> layers;
    double minZ = std::numeric_limits<double>::infinity();
    int minZLine = 0;
    double maxZ = -std::numeric_limits<double>::infinity();
    int maxZLine = 0;
    double gtol = 1e-10;
    double repairtol = 1e-05;
    std::vector<std::shared_ptr<Geom>> geoms;
    // 0 "solid", 1 "curve", 2 "off".
    int coercion = 1;
    int nConverted = 0;
    std::vector<std::string> warnings;
    std::set<std::string> unsupportedEntities;
    std::set<std::string> warningSet;

private:
    // Sections and blocks: dxfreader.cpp.
    void findFirstSection();
    // Notes the release and code page when the current pair names them.
    void noteHeaderVariable();
    void readBlocks();
    void readBlock();
    void readEntities();
    void skipUntil(int groupCode, const char* text);
    // Layers: dxfimport.cpp.
    // The layer's one object appended to geoms with its message, or the layer's warning; only a
    // cancellation passes.
    void formLayer(const std::string& name, std::vector<std::shared_ptr<Geom>>& objects, DxfRunner& runner,
                   vnutil::RunInfo& run, double progress);

    // The file's name as the failures' details give it.
    std::string fileName_;
    // The raw line being read.
    std::string line_;
    // The names of the blocks being expanded, outermost first.
    std::vector<std::string> blockChain_;
    // How the names are encoded, from the HEADER section.
    bool utf8Names_ = false;
    std::string nameEncoding_ = "CP1252";
};

// The records keep the raw values of their groups; the conversion to geometry reads them. Each
// record reads its groups in its constructor (dxfentities.cpp) and converts in convert (dxfconvert.cpp).

class TQGEOM_API DxfPoint : public DxfEntity {
public:
    explicit DxfPoint(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    double x = 0.0, y = 0.0;
};

class TQGEOM_API DxfArc : public DxfEntity {
public:
    explicit DxfArc(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    double cx = 0.0, cy = 0.0;
    double radius = 0.0;
    // Degrees.
    double startAngle = 0.0, endAngle = 0.0;
};

class TQGEOM_API DxfCircle : public DxfEntity {
public:
    explicit DxfCircle(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    double cx = 0.0, cy = 0.0;
    double radius = 0.0;
};

class TQGEOM_API DxfEllipse : public DxfEntity {
public:
    explicit DxfEllipse(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    double cx = 0.0, cy = 0.0;
    // Minor over major axis.
    double ratio = 0.0;
    double startParam = 0.0, endParam = 0.0;
    // The end of the major axis relative to the centre.
    double majorX = 0.0, majorY = 0.0;
};

class TQGEOM_API DxfInsert : public DxfEntity {
public:
    explicit DxfInsert(DxfReader* reader);

    double x = 0.0, y = 0.0;
    double xScale = 1.0, yScale = 1.0;
    // Degrees.
    double rotation = 0.0;
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    std::string blockName;

    // Throws "Internal_geometry_error": an insert expands through convertIfLayerSelected.
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;
    // The block's objects per layer placed by scale, rotation, position and array, the array's
    // offsets turned with the insert; on a layer that is not a key, the warning
    // "No_insert_of_block_Layer_X_not_included_in_import#" plus the layer and nothing else.
    void convertIfLayerSelected(DxfRunner& runner, DxfLayerGeomsMap& target) override;
};

class TQGEOM_API DxfLine : public DxfEntity {
public:
    explicit DxfLine(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    // Start and end point.
    std::array<double, 2> x{}, y{};
};

class TQGEOM_API DxfSolid : public DxfEntity {
public:
    explicit DxfSolid(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    // Corners 1 to 4 in file order.
    std::array<double, 4> x{}, y{};
};

class TQGEOM_API DxfLWPolyLine : public DxfEntity {
public:
    explicit DxfLWPolyLine(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    // x and y of equal size, at least one vertex; bulge at least as long.
    std::vector<double> x, y, bulge;
    // Bit value 1: closed.
    int flags = 0;
};

class TQGEOM_API DxfPolyLine : public DxfEntity {
public:
    explicit DxfPolyLine(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    // One entry per kept VERTEX (face records are none); possibly none, always none for a mesh.
    std::vector<double> x, y, bulge;
    // Bit value 1: closed; 4: spline-fit vertices added, whose frame vertices are dropped; 8: 3D,
    // in world coordinates; 16 or 64: a polygon or polyface mesh, skipped.
    int flags = 0;
};

class TQGEOM_API DxfSpline : public DxfEntity {
public:
    explicit DxfSpline(DxfReader* reader);
    void convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms) override;

    int degree = 0;
    // Control points, one weight each, x.size() + degree + 1 knots; none of them for a spline
    // given by fit points only, which converts to nothing.
    std::vector<double> x, y, knots, weights;
};

}  // namespace vngeom
