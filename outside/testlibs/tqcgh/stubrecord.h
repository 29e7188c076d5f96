#pragma once

#include "tqdrawedit/draweditmanager.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <vector>

class DESymbolData;

// The stub's constraint-geometry record: the header, then a sketch of objects with vertices
// and straight or counter-clockwise arc edges, then the symbols, each with its feature and the
// entities it refers to. Supersedes the records before it.
class StubRecord : public vnutil::DrawEditManagerUpdateData {
public:
    struct Edge {
        // 0 straight, 1 counter-clockwise arc.
        int kind = 0;
        int start = 0;
        int end = 0;
        vnvec::DVec2 centre;
        double radius = 0.0;
    };
    struct Object {
        int id = 0;
        std::vector<vnvec::DVec2> vertices;
        std::vector<Edge> edges;
    };
    struct Symbol {
        int featureId = -1;
        // Never null in a record that was read.
        std::shared_ptr<DESymbolData> symbol;
        std::vector<DrawEditManager::EntitySelection> selections;
    };

    explicit StubRecord(int revision = -1);

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Counts are read one element at a time; an edge naming a missing vertex and a null symbol
    // are refused.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    bool supersedesPrevious() const override;
    // next, when it supersedes or is a constraint-geometry record.
    std::shared_ptr<const vnutil::DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const override;

    std::vector<Object> objects;
    std::vector<Symbol> symbols;
};
