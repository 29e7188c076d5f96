// Natives of com.tolvex.nativejni.data.RenderDrawEdit2DJNI, which holds the render data of 2D sketches: the carrier's
// workspace, the copy of one carrier's content into another and its edges and vertices one by one.
#include "data/renderframe.h"

#include "tqutil/jniarrayutil.h"

#include "tqdatacarrier/renderdrawedit2d.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::renderdrawedit2djni {

using renderframe::renderDrawEdit2DClass;
using renderframe::renderDrawEdit2DGraphics;
using vndatacarrier::RenderDrawEdit2D;

namespace {

// The source and line belong to the calling entry, so a failure names that entry and not this
// helper. Entries pass renderDrawEdit2DClass or renderDrawEdit2DGraphics according to the frame
// they run in.
std::shared_ptr<RenderDrawEdit2D> sketchOf(JNIEnv* env, jobject h, const renderframe::Source& at, int line)
{
    return renderframe::carrierOf<RenderDrawEdit2D>(env, h, at, line);
}

// The index when it lies in 0 .. count-1; any other fails with the graphics internal-error key.
int checkedIndex(jint index, int count, const char* what, int line)
{
    // With a count of 3, index 3 fails as "Edge 3 outside 0 .. 2". With a count of 0 every index
    // fails, and the range then reads "0 .. -1".
    if (index < 0 || index >= count)
        throw vnbase::Exception(renderDrawEdit2DGraphics.file, line, renderDrawEdit2DGraphics.keys.internalError,
                                std::string(what) + " " + std::to_string(index) + " outside 0 .. " +
                                    std::to_string(count - 1));
    return static_cast<int>(index);
}

// The edge or vertex of the handle's carrier, which the handle keeps alive while the entry reads it.
const RenderDrawEdit2D::Edge& edgeOf(JNIEnv* env, jobject h, jint edge, int line)
{
    // This local pointer ends with the function while the returned reference lives on, so the
    // reference must not be kept beyond the entry or across a setEdges on the same carrier.
    auto sketch = sketchOf(env, h, renderDrawEdit2DGraphics, line);
    return sketch->getEdge(checkedIndex(edge, sketch->getNumEdg(), "Edge", line));
}

const RenderDrawEdit2D::Vertex& vertexOf(JNIEnv* env, jobject h, jint vertex, int line)
{
    // As with edgeOf, the carrier is found before the index is checked, since the valid range
    // comes from the carrier itself.
    auto sketch = sketchOf(env, h, renderDrawEdit2DGraphics, line);
    return sketch->getVertex(checkedIndex(vertex, sketch->getNumVtx(), "Vertex", line));
}

// The target takes the source's type, id, label, edges, vertices and box; the copies are made
// before any of them is replaced, so a failure leaves the target as it was.
void copyContent(RenderDrawEdit2D& target, const RenderDrawEdit2D& source)
{
    // Two different handles can lead to one carrier, so the objects are compared here and not the
    // handles. Copying a carrier onto itself would have nothing to change.
    if (&target == &source) return;
    // The label is copied ahead of the assignments as well, since copying a string can fail for
    // lack of memory, whereas the later move does not allocate.
    std::string label = source.label;
    std::vector<RenderDrawEdit2D::Edge> edges;
    edges.reserve(static_cast<std::size_t>(source.getNumEdg()));
    for (int e = 0; e < source.getNumEdg(); ++e) edges.push_back(source.getEdge(e));
    std::vector<RenderDrawEdit2D::Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(source.getNumVtx()));
    for (int v = 0; v < source.getNumVtx(); ++v) vertices.push_back(source.getVertex(v));
    // The replacing starts here, with plain values and moves of the finished copies.
    target.type = source.type;
    target.id = source.id;
    target.label = std::move(label);
    target.setEdges(std::move(edges));
    target.setVertices(std::move(vertices));
    // The box is set last, so the target ends with the source's box whatever setEdges and
    // setVertices do to it.
    target.setBoundingBox(source.getBoundingBox());
}

}  // namespace

}  // namespace tqjni::renderdrawedit2djni

#define RENDERDRAWEDIT2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDrawEdit2DJNI_##name

RENDERDRAWEDIT2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2ILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                               jobject h, jint id,
                                                                                               jstring label)
{
    // A sketch takes an id and a label but no kind, so nothing is mapped through carrierKind as
    // for the 1D, 2D and 3D carriers.
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDrawEdit2D>(
        env, __LINE__, h, tqjni::renderframe::renderDrawEdit2DClass, label, static_cast<int>(id));
}

RENDERDRAWEDIT2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDrawEdit2D>(env, __LINE__, h,
                                                                    tqjni::renderframe::renderDrawEdit2DClass);
}

RENDERDRAWEDIT2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDrawEdit2D>(env, __LINE__, h,
                                                                 tqjni::renderframe::renderDrawEdit2DClass);
}

// Succeeds on a handle holding a carrier, which is already connected, and changes nothing.
RENDERDRAWEDIT2DJNI_NATIVE(void, connectNative)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderdrawedit2djni;
    // The lookup is the whole check: its result is dropped, and a handle without a carrier fails
    // inside it.
    renderDrawEdit2DClass.entry<void>(env, __LINE__, [&] { sketchOf(env, h, renderDrawEdit2DClass, __LINE__); });
}

RENDERDRAWEDIT2DJNI_NATIVE(void, copyFrom)(JNIEnv* env, jclass, jobject target, jobject source)
{
    using namespace tqjni::renderdrawedit2djni;
    // Both handles are resolved before anything is copied, so a bad source leaves the target
    // unchanged. The target is looked up first, so its failure is the one reported when both are
    // bad.
    renderDrawEdit2DClass.entry<void>(env, __LINE__, [&] {
        auto into = sketchOf(env, target, renderDrawEdit2DClass, __LINE__);
        auto from = sketchOf(env, source, renderDrawEdit2DClass, __LINE__);
        copyContent(*into, *from);
    });
}

RENDERDRAWEDIT2DJNI_NATIVE(jint, getNEdges)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderdrawedit2djni;
    // The -1 handed to entry cannot be a count, so it stays distinct from the 0 of a sketch
    // without edges.
    return renderDrawEdit2DGraphics.entry<jint>(env, __LINE__, jint{-1}, [&] {
        return static_cast<jint>(sketchOf(env, h, renderDrawEdit2DGraphics, __LINE__)->getNumEdg());
    });
}

// False for a deleted edge, whatever its modified flag.
RENDERDRAWEDIT2DJNI_NATIVE(jboolean, isEdgeModified)(JNIEnv* env, jclass, jobject h, jint edge)
{
    using namespace tqjni::renderdrawedit2djni;
    return renderDrawEdit2DGraphics.entry<jboolean>(env, __LINE__, jboolean{JNI_FALSE}, [&] {
        // Edge and vertex indices count from 0 in these entries and are checked without any
        // lowering.
        const auto& e = edgeOf(env, h, edge, __LINE__);
        return static_cast<jboolean>(!e.isDeleted() && e.isModified());
    });
}

// One row {x, y, weight} per control point.
RENDERDRAWEDIT2DJNI_NATIVE(jobjectArray, getEdgeData)(JNIEnv* env, jclass, jobject h, jint edge)
{
    using namespace tqjni::renderdrawedit2djni;
    return renderDrawEdit2DGraphics.entry<jobjectArray>(env, __LINE__, [&] {
        const auto& e = edgeOf(env, h, edge, __LINE__);
        std::vector<std::vector<double>> rows;
        rows.reserve(static_cast<std::size_t>(e.getNumCtrlPoints()));
        // An edge with three control points gives three rows of three values, in control point
        // order. An edge without control points leaves the rows empty.
        for (int k = 0; k < e.getNumCtrlPoints(); ++k)
            rows.push_back({e.getCtrlXCoord(k), e.getCtrlYCoord(k), e.getCtrlWeight(k)});
        return toJavaNew(env, rows);
    });
}

RENDERDRAWEDIT2DJNI_NATIVE(jint, getEdgeDegree)(JNIEnv* env, jclass, jobject h, jint edge)
{
    using namespace tqjni::renderdrawedit2djni;
    // A degree is not negative, so -1 stays apart from a real answer here too.
    return renderDrawEdit2DGraphics.entry<jint>(env, __LINE__, jint{-1}, [&] {
        return static_cast<jint>(edgeOf(env, h, edge, __LINE__).getDegree());
    });
}

RENDERDRAWEDIT2DJNI_NATIVE(jint, getNVertices)(JNIEnv* env, jclass, jobject h)
{
    using namespace tqjni::renderdrawedit2djni;
    return renderDrawEdit2DGraphics.entry<jint>(env, __LINE__, jint{-1}, [&] {
        return static_cast<jint>(sketchOf(env, h, renderDrawEdit2DGraphics, __LINE__)->getNumVtx());
    });
}

RENDERDRAWEDIT2DJNI_NATIVE(jboolean, isVertexModified)(JNIEnv* env, jclass, jobject h, jint vertex)
{
    using namespace tqjni::renderdrawedit2djni;
    return renderDrawEdit2DGraphics.entry<jboolean>(env, __LINE__, jboolean{JNI_FALSE}, [&] {
        // The flag is read as it stands; there is no test for deletion as in isEdgeModified.
        return static_cast<jboolean>(vertexOf(env, h, vertex, __LINE__).modified);
    });
}

RENDERDRAWEDIT2DJNI_NATIVE(jdoubleArray, getVertexData)(JNIEnv* env, jclass, jobject h, jint vertex)
{
    using namespace tqjni::renderdrawedit2djni;
    return renderDrawEdit2DGraphics.entry<jdoubleArray>(env, __LINE__, [&] {
        const auto& v = vertexOf(env, h, vertex, __LINE__);
        // The list holds two values, x then y, with no weight as in the rows of getEdgeData.
        return toJavaNew(env, std::vector<double>{v.x, v.y});
    });
}
