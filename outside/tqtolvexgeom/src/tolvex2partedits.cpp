#include "prop.h"
#include "stubkit/recorder.h"
#include "tqtolvexgeom/tolvex2part.h"

void Tolvex2Part::calcTangent(std::shared_ptr<Tolvex2Part> other, Array<double, 1>& point, vnbase::Prop& options,
                              vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::calcTangent", other, point, &options, &output);
}

void Tolvex2Part::editObject(const vnbase::Prop& options, vnbase::Prop& output)
{
    tqstub::record("Tolvex2Part::editObject", &options, &output);
}

void Tolvex2Part::removeVertices(double tol) { tqstub::record("Tolvex2Part::removeVertices", tol); }

void Tolvex2Part::createPartitioningCurvesFromVtx(const std::vector<std::shared_ptr<Geom>>& geoms,
                                                  const std::vector<std::vector<int>>& selection,
                                                  const std::vector<std::shared_ptr<Geom2>>& geoms2,
                                                  const Array<int, 2>& pairs,
                                                  std::vector<std::shared_ptr<Geom2>>& curves, vnbase::Prop& options)
{
    tqstub::record("Tolvex2Part::createPartitioningCurvesFromVtx", geoms, selection, geoms2, pairs, &options);
    for (std::size_t j = 0; j < pairs.dims()[1]; ++j) curves.push_back(std::make_shared<Tolvex2Part>());
}
