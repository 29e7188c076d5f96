#pragma once

#include "draweditmanagerupdatedata.h"
#include "vnvec.h"

#include <vector>

// The stub's constraint-geometry record: the header, then a sketch of objects with vertices
// and straight or counter-clockwise arc edges. Supersedes the records before it.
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

    explicit StubRecord(int revision = -1);

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Counts are read one element at a time; an edge naming a missing vertex is refused.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    bool supersedesPrevious() const override;
    // next, when it supersedes or is a constraint-geometry record.
    std::shared_ptr<const vnutil::DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const override;

    std::vector<Object> objects;
};
