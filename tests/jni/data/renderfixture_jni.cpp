// Natives of tqtest.bridge.RenderFixture: small render carriers behind handles, what the
// carriers of handles hold, and proxies holding an object that is no carrier.
#include "tqgeom/geom0.h"
#include "frame/handleobject.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "renderdraw2dtesting.h"
#include "tqgeom/selectionserializable.h"
#include "spherecarrier.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqdatacarrier/rendermeshcollection.h"

#include <jni.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

extern "C" {
jint Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_getId(JNIEnv*, jclass, jobject);
jint Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_findClosestPoint(JNIEnv*, jclass, jobject, jdoubleArray,
                                                                       jintArray, jdoubleArray);
jboolean Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_isInBall(JNIEnv*, jclass, jobject, jdoubleArray, jint,
                                                                   jboolean, jintArray, jdouble);
}

namespace {

constexpr vnbase::JniSite site(int line) { return {"renderfixture", line, {"Out_of_memory", "Internal_error"}}; }

// Points at x = 0, 1, 3; curve 0 from point 0 over 0.5 to point 1 (length 1); curve 1 from
// point 2 to point 1 (length 2).
std::shared_ptr<vndatacarrier::RenderDraw1D> lineCarrier()
{
    auto rdg = std::make_shared<vndatacarrier::RenderDraw1D>(10, 1);
    rdg->allocate(2, 3);
    rdg->point(0) = 0;
    rdg->point(1) = 1;
    rdg->point(2) = 3;
    const std::vector<std::vector<float>> polylines = {{0, 0.5f, 1}, {3, 1}};
    for (int c = 0; c < 2; ++c) {
        vndatacarrier::Curve1D& curve = rdg->curve(c);
        for (float x : polylines[c])
            curve.appendVertex(x);
        const auto [lo, hi] = std::minmax_element(polylines[c].begin(), polylines[c].end());
        curve.setBoundingBox({*lo, *hi});
        curve.setValid(true);
    }
    vndatacarrier::Adjacent::Lists ends(2);
    for (const auto& [c, point, sign] :
         {std::tuple{0, 0, 1}, std::tuple{0, 1, -1}, std::tuple{1, 2, 1}, std::tuple{1, 1, -1}})
        ends[c].push_back({point, sign});
    rdg->setCurveToPointAdjacent(ends);
    rdg->setBoundingBox({0.0, 3.0});
    return rdg;
}

// A 2D carrier whose boxes tell what they were asked: {1, 2, 3, 4}, and {dim, list length, the
// listed entities ...}.
class EchoCarrier : public vndatacarrier::RenderDraw2D {
public:
    void getBoundingBox(std::vector<float>& box) const override { box = {1, 2, 3, 4}; }
    void getBoundingBox(int dim, const std::vector<int>& entities, std::vector<double>& box) const override
    {
        box = {double(dim), double(entities.size())};
        box.insert(box.end(), entities.begin(), entities.end());
    }
};

std::shared_ptr<vndatacarrier::RenderDrawGeom> carrierOfShape(int shape)
{
    switch (shape) {
    case 1:
        return lineCarrier();
    case 2:
        return twoSquares();
    case 3:
    case 4: {
        auto sphere = sphereCarrier(shape == 3 ? 4 : 72, 1.0);
        auto withPole = std::make_shared<vndatacarrier::RenderDraw3D>(3, 1);
        withPole->allocate(1, 1, 0, 1);
        withPole->sheet(0) = sphere->sheet(0);
        withPole->setBoundingBox(sphere->getBoundingBox());
        withPole->sheetVertexIds() = sphere->sheetVertexIds();
        withPole->point(0) = {0, 0, 1};
        withPole->pointVertexIds() = {0};
        withPole->setSolidBoundingBox(0, sphere->getBoundingBox());
        vndatacarrier::Adjacent::Lists onSide1(1), sheetsOfRegion(2);
        onSide1[0].push_back({1, -1});
        sheetsOfRegion[1].push_back({0, -1});
        withPole->setSheetToSolidAdjacent(onSide1);
        withPole->setSolidToSheetAdjacent(sheetsOfRegion);
        return withPole;
    }
    case 5:
        return std::make_shared<vndatacarrier::RenderDrawProj2D>(2);
    case 6:
        return std::make_shared<EchoCarrier>();
    default:
        return std::make_shared<vndatacarrier::RenderDrawGeom>();
    }
}

std::string describeEdit(const vndatacarrier::RenderDrawEdit2D& sketch)
{
    std::ostringstream out;
    for (int v = 0; v < sketch.getNumVtx(); ++v) {
        const auto& vertex = sketch.getVertex(v);
        out << " v(" << vertex.x << " " << vertex.y << (vertex.modified ? " m" : "") << ")";
    }
    for (int e = 0; e < sketch.getNumEdg(); ++e) {
        const auto& edge = sketch.getEdge(e);
        out << " e" << edge.getDegree() << "(";
        for (int k = 0; k < edge.getNumCtrlPoints(); ++k)
            out << (k ? " " : "") << edge.getCtrlXCoord(k) << "," << edge.getCtrlYCoord(k) << ","
                << edge.getCtrlWeight(k);
        out << (edge.isModified() ? " m" : "") << (edge.isDeleted() ? " d" : "") << ")";
    }
    return out.str();
}

// The class id and the fields of the object of any handle sharing a Serializable.
std::string describe(const std::shared_ptr<vnbase::Serializable>& object)
{
    if (!object) return "none";
    std::ostringstream out;
    out << object->getClassID();
    if (const auto carrier = std::dynamic_pointer_cast<vndatacarrier::RenderDrawGeom>(object))
        out << " " << carrier->type << " " << carrier->id << " \"" << carrier->label << "\"";
    if (const auto sketch = std::dynamic_pointer_cast<vndatacarrier::RenderDrawEdit2D>(object))
        out << describeEdit(*sketch);
    if (const auto collection = std::dynamic_pointer_cast<vndatacarrier::RenderMeshCollection>(object))
        out << " " << collection->getSDim();
    if (const auto post = std::dynamic_pointer_cast<vndatacarrier::PostDataObject>(object)) {
        out << " " << post->getType() << " " << post->getObjectID() << " [";
        for (auto t : post->info().validTypes())
            out << " " << t << ":" << post->info().getIndex(t);
        out << " ] " << post->getGroups();
    }
    return out.str();
}

}  // namespace

#define RENDERFIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_RenderFixture_##name

// A fresh RenderDrawGeomJNI handle holding a carrier of the shape: 0 a plain carrier of space
// dimension 0, 1 the 1D line, 2 the two 2D squares, 3 a unit sphere of 48 triangles with a
// point on its pole, 4 the same of 20448 triangles, 5 a projection carrier, 6 a 2D carrier
// whose boxes echo their arguments.
RENDERFIXTURE_NATIVE(void, newCarrier)(JNIEnv* env, jclass, jobject handle, jint shape)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, carrierOfShape(shape)); });
}

RENDERFIXTURE_NATIVE(void, setType)(JNIEnv* env, jclass, jobject handle, jint type)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        tqjni::carrierOf<vndatacarrier::RenderDrawGeom>(env, handle, "renderfixture", __LINE__)->type = type;
    });
}

// "none", or the class id, then for a carrier its type, id and quoted label, its vertices and
// edges for a sketch carrier, the space dimension of a mesh collection, the type, id, layout and
// block count of a post data object.
RENDERFIXTURE_NATIVE(jstring, describe)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__),
                                     [&] { return toJavaNew(env, describe(vnbase::getSerializable(env, handle))); });
}

// Gives the sketch carrier of the handle n edges and n + 1 vertices, the last of each modified
// and the last edge deleted.
RENDERFIXTURE_NATIVE(void, fillEdit)(JNIEnv* env, jclass, jobject handle, jint n)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        auto sketch = tqjni::carrierOf<vndatacarrier::RenderDrawEdit2D>(env, handle, "renderfixture", __LINE__);
        std::vector<vndatacarrier::RenderDrawEdit2D::Vertex> vertices;
        std::vector<vndatacarrier::RenderDrawEdit2D::Edge> edges;
        for (int i = 0; i <= n; ++i)
            vertices.push_back({i == n, double(i), 0.5 * i});
        for (int i = 0; i < n; ++i)
            edges.emplace_back(
                i + 1, std::vector<vndatacarrier::RenderDrawEdit2D::CtrlPoint>{{double(i), 0, 1}, {i + 1.0, 0.5, 0.25}},
                i == n - 1, i == n - 1);
        sketch->setVertices(vertices);
        sketch->setEdges(edges);
    });
}

// A fresh geometry handle holding a point, and its release.
RENDERFIXTURE_NATIVE(void, newGeometry)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::storeNewWorkspace(env, handle, std::shared_ptr<Geom>(std::make_shared<Geom0>()));
    });
}

RENDERFIXTURE_NATIVE(void, freeGeometry)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::cleanupWorkspace<Geom>(env, handle); });
}

// The proxy holds a selection.
RENDERFIXTURE_NATIVE(void, proxyOfSelection)(JNIEnv* env, jclass, jobject proxy)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::getWorkspace<vnbase::Serializable>(env, proxy) = std::make_shared<SelectionSerializable>();
    });
}

// {curves, points} of the projection carrier of the handle.
RENDERFIXTURE_NATIVE(jintArray, projectionCounts)(JNIEnv* env, jclass, jobject handle)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__), [&] {
        auto proj = tqjni::carrierOf<vndatacarrier::RenderDrawProj2D>(env, handle, "renderfixture", __LINE__);
        return toJavaNew(env, std::vector<int>{proj->getNumCurves(), proj->getNumPoints()});
    });
}

RENDERFIXTURE_NATIVE(jint, idAfterFailure)(JNIEnv* env, jclass type, jobject handle)
{
    const jint id = Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_getId(env, type, handle);
    env->ExceptionClear();
    return id;
}

// RenderDrawGeomJNI.isInBall with the inside flag as the byte, which Java cannot pass itself.
RENDERFIXTURE_NATIVE(jboolean, isInBall)(JNIEnv* env, jclass type, jobject handle, jdoubleArray centre, jint dim,
                                         jbyte inside, jintArray entities, jdouble radius)
{
    return Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_isInBall(env, type, handle, centre, dim,
                                                                     static_cast<jboolean>(inside), entities, radius);
}

// What RenderDrawGeomJNI.findClosestPoint returns when it fails, its Java exception cleared.
RENDERFIXTURE_NATIVE(jint, closestAfterFailure)(JNIEnv* env, jclass type, jobject handle)
{
    const jint face =
        Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_findClosestPoint(env, type, handle, nullptr, nullptr, nullptr);
    env->ExceptionClear();
    return face;
}
