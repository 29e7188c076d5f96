#pragma once

#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/serialstream.h"

#include <memory>
#include <string>

// A constraint-geometry record as an outside library might make it: one int after the
// header, a configurable supersede answer and an optional fixed merge result.
class TestCGRecord : public vnutil::DrawEditManagerUpdateData {
public:
    explicit TestCGRecord(bool supersedes = false) : DrawEditManagerUpdateData(-1, CGData), supersedes(supersedes) {}

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override
    {
        DrawEditManagerUpdateData::serializeRaw(out, options);
        out << payload;
    }
    void deserializeRaw(ISerialStream& in) override
    {
        DrawEditManagerUpdateData::deserializeRaw(in);
        in >> payload;
    }
    std::string getClassID() const override { return CG_CLASS_ID; }
    bool supersedesPrevious() const override { return supersedes; }
    std::shared_ptr<const DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const DrawEditManagerUpdateData>&) const override
    {
        return mergeResult;
    }

    bool supersedes;
    int payload = 0;
    std::shared_ptr<const DrawEditManagerUpdateData> mergeResult;
};
