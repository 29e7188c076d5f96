// Natives of tqtest.bridge.RenderDataFixture: boxes, 3D entities and post data blocks written into
// the carriers of handles, and what the drawn carriers and the owners of an object hold.
#include "frame/handleobject.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqdatacarrier/sheet3d.h"

#include <jni.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr vnbase::JniSite dataSite(int line)
{
    return {"renderdatafixture", line, {"Out_of_memory", "Internal_error"}};
}

template <typename T>
std::shared_ptr<T> dataCarrierOf(JNIEnv* env, jobject handle, int line)
{
    return tqjni::carrierOf<T>(env, handle, "renderdatafixture", line);
}

void putValues(std::ostringstream& out, const std::vector<double>& values)
{
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    out << "]";
}

// The data rows of a block of n vertices: row r holds k + r + 0.1 at vertex k, one row per row
// index of the object's layout.
std::shared_ptr<vndatacarrier::PostDataObject::Rows> dataRows(const vndatacarrier::PostDataObject& object, int n)
{
    int rows = 0;
    for (auto type : object.info().validTypes()) rows = std::max(rows, object.info().getIndex(type) + 1);
    auto data = std::make_shared<vndatacarrier::PostDataObject::Rows>(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < n; ++k) (*data)[static_cast<std::size_t>(r)].push_back(k + r + 0.1);
    return data;
}

}  // namespace

#define RENDERDATAFIXTURE_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_RenderDataFixture_##name

// The box of a 1D carrier from {minX, maxX}, of a 2D or projection carrier from {minX, maxX,
// minY, maxY}.
RENDERDATAFIXTURE_NATIVE(void, setBox)(JNIEnv* env, jclass, jobject handle, jdoubleArray bounds)
{
    vnbase::jniEntry<void>(env, dataSite(__LINE__), [&] {
        std::vector<double> b;
        toCpp(env, bounds, b);
        auto carrier = dataCarrierOf<vndatacarrier::RenderDrawGeom>(env, handle, __LINE__);
        if (auto* line = dynamic_cast<vndatacarrier::RenderDrawGeom1D*>(carrier.get()))
            line->setBoundingBox({b.at(0), b.at(1)});
        else if (auto* flat = dynamic_cast<vndatacarrier::RenderDrawGeom2D*>(carrier.get()))
            flat->setBoundingBox({b.at(0), b.at(1), b.at(2), b.at(3)});
        else
            dataCarrierOf<vndatacarrier::RenderDrawProj2D>(env, handle, __LINE__)
                ->setBoundingBox({b.at(0), b.at(1), b.at(2), b.at(3)});
    });
}

// "snap [..]" of a 1D carrier; "snap [..] [..] feature t [ids] [values]" of a 2D one.
RENDERDATAFIXTURE_NATIVE(jstring, drawnData)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, dataSite(__LINE__), [&] {
        std::ostringstream out;
        out << "snap";
        auto carrier = dataCarrierOf<vndatacarrier::RenderDrawGeom>(env, handle, __LINE__);
        if (auto line = std::dynamic_pointer_cast<vndatacarrier::RenderDraw1D>(carrier)) {
            out << " ";
            putValues(out, line->getSnapCoord());
        } else {
            auto flat = dataCarrierOf<vndatacarrier::RenderDraw2D>(env, handle, __LINE__);
            for (const auto& row : flat->snapCoord) {
                out << " ";
                putValues(out, row);
            }
            out << " feature " << static_cast<int>(flat->featureDataType) << " [";
            for (std::size_t i = 0; i < flat->featureIds.size(); ++i) out << (i ? " " : "") << flat->featureIds[i];
            out << "] ";
            putValues(out, flat->featureValues);
        }
        return toJavaNew(env, out.str());
    });
}

// Gives the 3D carrier the sheets and curves, all with render data but the sheets and curves
// listed, and the points; the kind becomes 4 and the label "solid".
RENDERDATAFIXTURE_NATIVE(void, fill3D)(JNIEnv* env, jclass, jobject handle, jint sheets, jint curves, jint points,
                                       jintArray unmeshedSheets, jintArray unmeshedCurves)
{
    vnbase::jniEntry<void>(env, dataSite(__LINE__), [&] {
        auto carrier = dataCarrierOf<vndatacarrier::RenderDrawGeom3D>(env, handle, __LINE__);
        std::vector<int> noSheets;
        std::vector<int> noCurves;
        toCpp(env, unmeshedSheets, noSheets);
        toCpp(env, unmeshedCurves, noCurves);
        carrier->allocate(0, sheets, curves, points);
        for (int s = 0; s < sheets; ++s)
            carrier->sheet(s).setValid(std::find(noSheets.begin(), noSheets.end(), s) == noSheets.end());
        for (int c = 0; c < curves; ++c)
            carrier->curve(c).setValid(std::find(noCurves.begin(), noCurves.end(), c) == noCurves.end());
        carrier->type = 4;
        carrier->label = "solid";
    });
}

// {solids, sheets, curves, points} of the 3D carrier.
RENDERDATAFIXTURE_NATIVE(jintArray, counts3D)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, dataSite(__LINE__), [&] {
        auto c = dataCarrierOf<vndatacarrier::RenderDrawGeom3D>(env, handle, __LINE__);
        return toJavaNew(env, std::vector<int>{c->getNumSolids(), c->getNumSheets(), c->getNumCurves(),
                                               c->getNumPoints()});
    });
}

// The number of owners of the object of the handle (of any class sharing a Serializable), 0 for none.
RENDERDATAFIXTURE_NATIVE(jint, ownerCount)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jint>(env, dataSite(__LINE__), [&] {
        const auto object = vnbase::getSerializable(env, handle);
        return object ? static_cast<jint>(object.use_count() - 1) : jint{0};
    });
}

// Adds a block of n vertices to the post data object: coordinate c of vertex k is k, k / 2, -k;
// the data rows of dataRows; element rows {{0, 1, 2}}, boundary rows {{0, 1}, {1, 2}}, vertex
// elements {3, 1}; with normal indices, component c of normal k is 10 k + c. The bounds become
// {{0, 1}, {2, 3, 4}}.
RENDERDATAFIXTURE_NATIVE(void, addBlock)(JNIEnv* env, jclass, jobject handle, jint n, jintArray normalIndices)
{
    vnbase::jniEntry<void>(env, dataSite(__LINE__), [&] {
        auto object = dataCarrierOf<vndatacarrier::PostDataObject>(env, handle, __LINE__);
        auto vertices = std::make_shared<vndatacarrier::PostDataObject::Rows>(3);
        auto normals = std::make_shared<vndatacarrier::PostDataObject::FloatRows>(3);
        for (int k = 0; k < n; ++k)
            for (std::size_t c = 0; c < 3; ++c) {
                (*vertices)[c].push_back(c == 0 ? k : c == 1 ? 0.5 * k : -k);
                (*normals)[c].push_back(static_cast<float>(10 * k) + static_cast<float>(c));
            }
        object->addVertices(vertices);
        object->addElementIndices(std::make_shared<vndatacarrier::PostDataObject::IndexRows>(
            vndatacarrier::PostDataObject::IndexRows{{0, 1, 2}}));
        object->addData(dataRows(*object, n));
        const int block = object->getGroups() - 1;
        object->setBoundaryIndices(block, std::make_shared<vndatacarrier::PostDataObject::IndexRows>(
                                              vndatacarrier::PostDataObject::IndexRows{{0, 1}, {1, 2}}));
        object->setVertexElems(block, {3, 1});
        if (normalIndices) {
            std::vector<int> indices;
            toCpp(env, normalIndices, indices);
            object->setNormals(block, normals, indices);
        }
        object->setBounds({{0, 1}, {2, 3, 4}});
    });
}

// Appends to the sketch carrier an edge of the degree without control points.
RENDERDATAFIXTURE_NATIVE(void, addBareEdge)(JNIEnv* env, jclass, jobject handle, jint degree)
{
    vnbase::jniEntry<void>(env, dataSite(__LINE__), [&] {
        auto sketch = dataCarrierOf<vndatacarrier::RenderDrawEdit2D>(env, handle, __LINE__);
        std::vector<vndatacarrier::RenderDrawEdit2D::Edge> edges;
        for (int e = 0; e < sketch->getNumEdg(); ++e) edges.push_back(sketch->getEdge(e));
        edges.emplace_back(degree, std::vector<vndatacarrier::RenderDrawEdit2D::CtrlPoint>{});
        sketch->setEdges(std::move(edges));
    });
}
