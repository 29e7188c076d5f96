#pragma once

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/draweditmanager.h"
#include "drawedittestdoubles.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqdrawedit/devertex.h"
#include "tqutil/serialstream.h"
#include "tqutil/vnvec.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Sketches of the handler stub, written as its record and read the way the system reads them.
struct StubEdgeSpec {
    int kind;
    int start;
    int end;
    vnvec::DVec2 centre{0, 0};
    double radius = 0.0;
};

struct StubObjectSpec {
    int id;
    std::vector<vnvec::DVec2> vertices;
    std::vector<StubEdgeSpec> edges;
};

struct StubSymbolSpec {
    int featureId;
    std::shared_ptr<DESymbolData> symbol;
    std::vector<DrawEditManager::EntitySelection> selections;
};

// Reads a stub record through the base library's reader, which opens the stub first.
inline std::shared_ptr<vnutil::DrawEditManagerUpdateData> readStubRecord(
    int revision, const std::vector<StubObjectSpec>& objects, const std::vector<StubSymbolSpec>& symbols = {})
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << std::string(vnutil::DrawEditManagerUpdateData::CG_CLASS_ID) << 0 << revision << 0
        << static_cast<int>(objects.size());
    for (const StubObjectSpec& object : objects) {
        out << object.id << static_cast<int>(object.vertices.size());
        for (const vnvec::DVec2& v : object.vertices) out << v.x() << v.y();
        out << static_cast<int>(object.edges.size());
        for (const StubEdgeSpec& e : object.edges) {
            out << e.kind << e.start << e.end;
            if (e.kind == 1) out << e.centre.x() << e.centre.y() << e.radius;
        }
    }
    out << static_cast<int>(symbols.size());
    for (const StubSymbolSpec& symbol : symbols) {
        out << symbol.featureId << symbol.symbol << static_cast<int>(symbol.selections.size());
        for (const DrawEditManager::EntitySelection& s : symbol.selections)
            out << s.type << s.objectId << s.index << s.clickCoord.x() << s.clickCoord.y();
    }
    ISerialBinaryMemoryStream in(bytes);
    return vnutil::DrawEditManagerUpdateData::deserializePolymorphic(in);
}

// A square (0, 0) to (2, 2) of four straight edges as object 3, and a lone vertex with a
// quarter arc as object 5.
inline std::vector<StubObjectSpec> twoObjects()
{
    return {
        {3, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 0}}},
        {5, {{5, 0}, {4, 1}}, {{1, 0, 1, {4, 0}, 1.0}}},
    };
}

// A function exported by the loaded stub.
template <typename F>
F* stubFunction(const char* name)
{
    return reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
}

inline std::string stubLog()
{
    auto* log = stubFunction<const char*()>("tqcgh_log");
    return log ? log() : "";
}

inline void clearStubLog()
{
    if (auto* clear = stubFunction<void()>("tqcgh_clearLog")) clear();
}

// A constraint-geometry record of no library.
class ForeignCGRecord : public vnutil::DrawEditManagerUpdateData {
public:
    explicit ForeignCGRecord(int revision) : DrawEditManagerUpdateData(revision, CGData) {}
    std::string getClassID() const override { return CG_CLASS_ID; }
    bool supersedesPrevious() const override { return true; }
    std::shared_ptr<const DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const DrawEditManagerUpdateData>&) const override
    {
        return nullptr;
    }
};

// What a refused record must leave of a manager as it was: the kind of implementation, the
// revision, the objects with their parts' markings, the map and the selection.
struct ManagerState {
    explicit ManagerState(const DrawEditManager& manager)
        : constraints(manager.supportsConstraints()), revision(manager.revision), map(&manager.getPlaneScreenMap()),
          hovered(manager.selectionState.hoveredEntities.size())
    {
        for (auto it = manager.getExistingObjects().begin(); it != manager.getExistingObjects().end(); ++it) {
            objects.push_back(&*it);
            for (const DEVertex& v : (*it).vertices) markings.push_back(v.marking);
            for (const auto& e : (*it).edges) markings.push_back(e->marking);
        }
        for (const auto& entry : manager.selectionState.selectedEntities) selected.push_back(entry.first);
    }
    friend bool operator==(const ManagerState&, const ManagerState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ManagerState& s)
    {
        return out << "constraints " << s.constraints << ", revision " << s.revision << ", " << s.objects.size()
                   << " objects, " << s.markings.size() << " parts, " << s.selected.size() << " selected, "
                   << s.hovered << " hovered";
    }

    bool constraints;
    int revision;
    const PlaneScreenMap* map;
    std::size_t hovered;
    std::vector<const DERenderObject*> objects;
    std::vector<DEEntityMarking> markings;
    std::vector<RDEntity> selected;
};

// A manager showing twoObjects() from the stub at revision 1, with a listener and a map.
class StubSketchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DrawEditManager::registerCGHLibrary("libtqcgh_stub.so"); }

    void SetUp() override
    {
        manager.addChangeListener(listener);
        manager.setPlaneScreenMap(map);
        manager.applyChanges(*readStubRecord(1, twoObjects()));
        listener->calls.clear();
        clearStubLog();
    }

    DrawEditManager manager;
    std::shared_ptr<RecordingChangeListener> listener = std::make_shared<RecordingChangeListener>();
    std::shared_ptr<TestPlaneScreenMap> map = std::make_shared<TestPlaneScreenMap>(2.0f);
};

