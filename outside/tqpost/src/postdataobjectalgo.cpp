// Algorithms on post data objects, recorded, with canned query outputs.
#include "tqpost/postdataobjectalgo.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdrawgeom.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The canned fields of op moved in order into the outputs; returns the fields left over.
std::vector<std::vector<double>> cannedOutputs(const std::string& op,
                                               std::initializer_list<std::vector<double>*> outputs)
{
    std::vector<std::vector<double>> fields = tqstub::cannedRows<double>(op);
    std::size_t field = 0;
    for (std::vector<double>* out : outputs) {
        if (field == fields.size()) break;
        *out = std::move(fields[field++]);
    }
    fields.erase(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(field));
    return fields;
}

}  // namespace

void PostDataObjectAlgo::fill(vndatacarrier::PostDataObject& object, vndatacarrier::RenderDrawGeom& carrier)
{
    tqstub::record("PostDataObjectAlgo::fill", &object, &carrier);
    object.setObjectID(carrier.id);
}

void PostDataObjectAlgo::scaleData(vndatacarrier::PostDataObject& object, double factor, const Array<int, 1>& indices)
{
    tqstub::record("PostDataObjectAlgo::scaleData", &object, factor, indices);
    if (object.getGroups() == 0) return;
    for (std::vector<double>& row : object.writableData(0))
        for (double& value : row) value *= factor;
}

void PostDataObjectAlgo::deform(vndatacarrier::PostDataObject& object)
{
    tqstub::record("PostDataObjectAlgo::deform", &object);
}

void PostDataObjectAlgo::findLineTriangleIntersections(const vndatacarrier::PostDataObject& object,
                                                       const Array<double, 1>& a, const Array<double, 1>& b,
                                                       vndatacarrier::PostDataInfo::DataType type1,
                                                       vndatacarrier::PostDataInfo::DataType type2,
                                                       std::vector<double>& out1, std::vector<double>& out2,
                                                       std::vector<std::vector<double>>& list)
{
    const std::string op = "PostDataObjectAlgo::findLineTriangleIntersections";
    tqstub::record(op, &object, a, b, type1, type2);
    list = cannedOutputs(op, {&out1, &out2});
}

void PostDataObjectAlgo::findLineSphereIntersections(const vndatacarrier::PostDataObject& object,
                                                     const Array<double, 1>& a, const Array<double, 1>& b, double s,
                                                     std::vector<double>& out1, std::vector<double>& out2,
                                                     std::vector<double>& out3, std::vector<double>& out4,
                                                     std::vector<double>& out5)
{
    const std::string op = "PostDataObjectAlgo::findLineSphereIntersections";
    tqstub::record(op, &object, a, b, s);
    cannedOutputs(op, {&out1, &out2, &out3, &out4, &out5});
}

void PostDataObjectAlgo::findLineIsosurfaceIntersections(const vndatacarrier::PostDataObject& object,
                                                         const Array<double, 1>& a, const Array<double, 1>& b,
                                                         const Array<double, 1>& c, std::vector<double>& out1,
                                                         std::vector<double>& out2)
{
    const std::string op = "PostDataObjectAlgo::findLineIsosurfaceIntersections";
    tqstub::record(op, &object, a, b, c);
    cannedOutputs(op, {&out1, &out2});
}

void PostDataObjectAlgo::findPlaneIntersections(const vndatacarrier::PostDataObject& object,
                                                const Array<double, 1>& a, const Array<double, 1>& b,
                                                vndatacarrier::PostDataObject& target)
{
    tqstub::record("PostDataObjectAlgo::findPlaneIntersections", &object, a, b, &target);
}
