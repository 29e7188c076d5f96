/*
 * Records sweep, extrude and revolve calls with their arguments and computes no geometry. The
 * parts are passed to the recorder as Geom pointers, and the results are placeholders that callers
 * can still read.
 */
#include "stubkit/recorder.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

namespace {

// The upcast gives the recorder one pointer type for parts of different static types.
const Geom* recordedPart(const Geom3Part& part) { return &part; }

}  // namespace

void Tolvex3Part::helixSweep(vnbase::Prop& options)
{
    tqstub::record("Tolvex3Part::helixSweep", recordedPart(*this), &options);
}

std::shared_ptr<Geom> Tolvex3Part::curveSweep(const Geom3Part& first, const Tolvex3Part& second,
                                              const Tolvex3Part& third, const Tolvex3Part& fourth,
                                              vnbase::Prop& options)
{
    tqstub::record("Tolvex3Part::curveSweep", recordedPart(first), recordedPart(second), recordedPart(third),
                   recordedPart(fourth), &options);
    // The result is a default part; none of the four inputs goes into it.
    return std::make_shared<Tolvex3Part>();
}

void Tolvex3Part::extractEdgesFrom(const std::vector<std::shared_ptr<Tolvex3Part>>& parts,
                                   const std::vector<std::vector<int>>& edges, double value, bool flag,
                                   std::vector<double>& out)
{
    std::vector<const Geom*> partTokens;
    // A null part keeps its place as nullptr, so the tokens still line up with parts.
    for (const auto& part : parts)
        partTokens.push_back(part ? recordedPart(*part) : nullptr);
    tqstub::record("Tolvex3Part::extractEdgesFrom", recordedPart(*this), partTokens, edges, value, flag);
    // The output is the length of each edge list: {{4, 7}, {2}} gives {2, 1}.
    out.clear();
    for (const auto& list : edges)
        out.push_back(static_cast<double>(list.size()));
}

void Tolvex3Part::extrude(vnbase::Prop& options, bool flag)
{
    tqstub::record("Tolvex3Part::extrude", recordedPart(*this), &options, flag);
}

void Tolvex3Part::revolve(vnbase::Prop& options, vnbase::Prop& output, bool flag)
{
    tqstub::record("Tolvex3Part::revolve", recordedPart(*this), &options, &output, flag);
}
