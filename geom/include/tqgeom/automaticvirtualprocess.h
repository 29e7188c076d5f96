#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqgeom/tqgeom_export.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Geom;
class GeomMesh;
namespace vnbase {
class Prop;
}

namespace vngeom {

class GeomAssoc;
class RemoveDetailsOperation;

// The render measures of one display triangulation handed in for a render level: face areas
// (with their completeness) and perimeters measured on the carrier at most once each, -1.0
// marking a face not measured yet. Faces and domains are the carrier's sheets and solids.
class TQGEOM_API RenderingMesh {
public:
    // Sized to the carrier's sheet count; the carrier is shared, not copied. A null carrier is
    // refused with "Internal_error_remove_details".
    RenderingMesh(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& render, int level);

    // The face's area, measured on first use; complete as it came with the measure.
    double getFacArea(int face, bool& complete);
    // The length of the face's boundary, measured on first use.
    double getFacPerimeter(int face);
    // The boundary length of the face set, not cached.
    double getBndMeasure(const std::vector<int>& faces);
    // The domain's volume, not cached.
    double getDomVolume(int dom, bool& complete);

    std::shared_ptr<vndatacarrier::RenderDrawGeom3D> renderGeom;
    int level;
    std::vector<double> facArea;
    std::vector<std::uint32_t> facAreaComplete;
    std::vector<double> facPerimeter;
    std::vector<int> entList;
    // Per domain, the groups of normal-continuous faces that the thin-domain measures start from
    // (their count and each face's group), found on first use: the geometry does not change
    // while its triangulation is held.
    struct FaceGroups {
        int count = 0;
        std::map<int, int> groupOf;
    };
    std::map<int, FaceGroups> domainFaceGroups;

private:
    // A face outside the carrier's sheets is refused with "Internal_error_remove_details".
    std::size_t sheetSlot(int face) const;
};

// The shorter side of the rectangle with the area and perimeter; perimeter / 4 when there is none.
TQGEOM_API double equivalentWidth(double area, double perimeter);

// The automatic remove-details run over a 3D virtual geometry: three ordered step lists run at
// the detail scales 0.1, 0.3 and 1.0 of the maximum detail size, the entity sets it keeps
// renumbered after every applied operation, and the counters of what was removed. Entity
// numbers are 0-based numbers of the current virtual geometry. Failures name the source
// "automaticvirtualprocess". Held through std::shared_ptr only; driven by one thread at a time.
class TQGEOM_API AutomaticVirtualProcess {
public:
    using Selections = std::vector<std::pair<std::string, std::vector<int>>>;
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // The empty process: no step lists, finished from the start, all sizes 0.
    AutomaticVirtualProcess();
    // Reads the options, sizes the 3D geometry (only read), records the selection and the
    // initially isolated entities and builds the step lists. A "seldim" outside -1 .. 3, or a
    // "selection" number outside 1 .. the entity count, is refused with "Invalid_property_value"
    // ("Property_name"); a maximum detail size not below the geometry's size with
    // "The_specified_maximum_detail_size_is_too_large".
    AutomaticVirtualProcess(const Geom& geometry, const std::shared_ptr<GeomMesh>& mesh, vnbase::Prop& options);
    virtual ~AutomaticVirtualProcess();
    AutomaticVirtualProcess(const AutomaticVirtualProcess&) = delete;
    AutomaticVirtualProcess& operator=(const AutomaticVirtualProcess&) = delete;

    static std::shared_ptr<AutomaticVirtualProcess> createProcess();
    static std::shared_ptr<AutomaticVirtualProcess> createProcess(const Geom& geometry,
                                                                  const std::shared_ptr<GeomMesh>& mesh,
                                                                  vnbase::Prop& options);
    // The step lists from the option flags; lists 0 and 1 share their step objects.
    void initProcessOperations();

    // Stepping: the lists 0, 1, 2 in turn, each entry handed out once. A finished process has
    // no next step: peekNextOperation and getNextOperation refuse with
    // "Internal_error_remove_details", getNextRenderLevel gives -1.
    bool finished() const;
    std::shared_ptr<RemoveDetailsOperation> peekNextOperation() const;
    std::shared_ptr<RemoveDetailsOperation> getNextOperation();
    int getNextRenderLevel() const;
    // The scale of the stage of the step handed out last.
    double getDetailScale() const;
    // True for everything without a selection; never for a dimension above selDim.
    bool selected(int dim, int ent) const;

    // A new render measure cache for the level (-1, 0 or 13; else "Internal_error_remove_details",
    // the held cache unchanged) replaces the held one.
    void setRenderDrawGeom(std::shared_ptr<vndatacarrier::RenderDrawGeom3D>& render, int level);
    void resetRenderDrawGeom();
    // -1, 0 and 13 unchanged; any other level refused with "Internal_error_remove_details".
    static int toRenderLevel(int level);

    // The (input, output) pairs of the map of assoc from dimension d to d, a reversed output k
    // stored as -1 - k; domains 0-based without the exterior.
    static std::vector<std::pair<int, int>> assocPairs(const GeomAssoc& assoc, int d);
    // The selection flags and the five entity sets carried through the map of one applied
    // operation.
    void updateEntities(const GeomAssoc& assoc);
    // Output entities take the first flag of the input mapping to them; outputs stored as
    // -1 - k stand for k. With oneBased, input 0 is skipped and output - 1 used (a negative
    // output then refused with "TOLVEX_assertion_failure").
    static void assocUpdateEntities(const std::vector<std::pair<int, int>>& map, bool oneBased,
                                    std::vector<std::pair<bool, bool>>& flags);
    // The set becomes the outputs of its members; members the map does not carry are dropped.
    static void assocUpdateEntities(const std::vector<std::pair<int, int>>& map, bool oneBased, std::set<int>& ents);

    // One row (key, count) per non-zero counter in fixed order; never null.
    std::shared_ptr<std::vector<std::vector<std::string>>> getRemovedDetailsInfo() const;

    // Driving from Geom3Virtual::automaticVirtualProcessing.
    // The process under "virtopprocess" (shared), else a new empty process; a null one is
    // refused with "Internal_error_remove_details".
    static std::shared_ptr<AutomaticVirtualProcess> getProcess(vnbase::Prop& input);
    // cleanup, then "VirtOpContinue" 0.
    static void finishProcessing(std::shared_ptr<AutomaticVirtualProcess>& process, vnbase::Prop& output);
    void cleanup();
    // The operation record with the process under "VirtOpProcess"; entity numbers written 1-based.
    static void setOutput(std::shared_ptr<AutomaticVirtualProcess>& process, vnbase::Prop& output,
                          const std::string& name, const Selections& selections, const Properties& properties,
                          bool hasError);
    // Appends one (name, text) pair: "on"/"off", the text itself, or the number in a default
    // output stream (six significant digits).
    static void set(Properties& properties, const char* name, bool value);
    static void set(Properties& properties, const char* name, const std::string& value);
    static void set(Properties& properties, const char* name, const double& value);

    static const std::array<double, 3> detailScales;

    int nIgnoredVtx = 0;
    int nIgnoredEdg = 0;
    int nIgnoredFac = 0;
    int nCollapsedEdg = 0;
    int nCollapsedFac = 0;
    int nCollapsedFacRegions = 0;
    int nCollapsedDom = 0;
    int selDim = -1;
    std::vector<std::vector<std::pair<bool, bool>>> selFlags;
    bool shortEdges = false;
    bool smallFaces = false;
    bool sliverFaces = false;
    bool contVertices = false;
    bool narrowFaceRegions = false;
    bool thinDomains = false;
    double maxRelSize = 0.0;
    double maxAbsSize = 0.0;
    double contAngleTol = 0.0;
    double shortEdgAngleTol;
    std::shared_ptr<GeomMesh> meshRender;
    bool anyDetailFound = false;
    int stage = 0;
    std::vector<std::vector<std::shared_ptr<RemoveDetailsOperation>>> operations;
    int opIndex = 0;
    std::set<int> initialIsolatedVertices;
    std::set<int> initialIsolatedEdges;
    std::set<int> initialIsolatedFaces;
    std::set<int> thinDomainRimFaces;
    std::set<int> thinDomainSideFaces;
    std::shared_ptr<RenderingMesh> renderingMesh;

private:
    void readSelection(const Geom& geometry, vnbase::Prop& options);
    void readSizes(vnbase::Prop& options, double size);
    void findInitialIsolated(const Geom& geometry);
};

}  // namespace vngeom
