#pragma once

#include "tqarray/fwd.h"
#include "tqdatacarrier/fwd.h"
#include "tqdatacarrier/postdatainfo.h"
#include "tqpost/export.h"

#include <vector>

// Algorithms on render-ready post data objects, recorded as "PostDataObjectAlgo::op(arguments...)".
// The output vectors of a query come from the canned result of its op: one vector per
// ";"-separated field, values separated by ","; without one they stay empty.
class TQPOST_API PostDataObjectAlgo {
public:
    // Copies the carrier's id into the object's id.
    static void fill(vndatacarrier::PostDataObject& object, vndatacarrier::RenderDrawGeom& carrier);
    // Multiplies the data of group 0, when there is one, by the factor.
    static void scaleData(vndatacarrier::PostDataObject& object, double factor, const Array<int, 1>& indices);
    static void deform(vndatacarrier::PostDataObject& object);
    // The fields from the third on fill the list.
    static void findLineTriangleIntersections(const vndatacarrier::PostDataObject& object, const Array<double, 1>& a,
                                              const Array<double, 1>& b, vndatacarrier::PostDataInfo::DataType type1,
                                              vndatacarrier::PostDataInfo::DataType type2, std::vector<double>& out1,
                                              std::vector<double>& out2, std::vector<std::vector<double>>& list);
    static void findLineSphereIntersections(const vndatacarrier::PostDataObject& object, const Array<double, 1>& a,
                                            const Array<double, 1>& b, double s, std::vector<double>& out1,
                                            std::vector<double>& out2, std::vector<double>& out3,
                                            std::vector<double>& out4, std::vector<double>& out5);
    static void findLineIsosurfaceIntersections(const vndatacarrier::PostDataObject& object,
                                                const Array<double, 1>& a, const Array<double, 1>& b,
                                                const Array<double, 1>& c, std::vector<double>& out1,
                                                std::vector<double>& out2);
    static void findPlaneIntersections(const vndatacarrier::PostDataObject& object, const Array<double, 1>& a,
                                       const Array<double, 1>& b, vndatacarrier::PostDataObject& target);
};
