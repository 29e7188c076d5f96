// Natives of com.tolvex.nativejni.data.RenderDraw2DJNI, which holds 2D render carriers: the carrier's workspace,
// its box, its snap coordinates and its feature data.
#include "data/renderframe.h"

#include "tqutil/vnjarray.h"

#include "tqdatacarrier/renderdraw2d.h"

#include <jni.h>

#include <utility>
#include <vector>

#define RENDERDRAW2DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDraw2DJNI_##name

// The Java kind plus 3 when it is one of the class's kinds, else the first of them.
RENDERDRAW2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2IILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                            jobject h, jint kind,
                                                                                            jint id, jstring label)
{
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDraw2D>(
        env, __LINE__, h, tqjni::renderframe::renderDraw2DClass, label, tqjni::renderframe::carrierKind(kind, 7, 3),
        static_cast<int>(id));
}

RENDERDRAW2DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDraw2D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderDraw2DClass);
}

RENDERDRAW2DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDraw2D>(env, __LINE__, h, tqjni::renderframe::renderDraw2DClass);
}

RENDERDRAW2DJNI_NATIVE(void, getBoundingBox)(JNIEnv* env, jclass, jobject h, jfloatArray box)
{
    tqjni::renderframe::getBoundingBox<vndatacarrier::RenderDraw2D>(env, __LINE__, h, box,
                                                                    tqjni::renderframe::renderDraw2DClass);
}

// Two rows of one length, the x and the y values; anything else is refused and the carrier keeps
// its coordinates.
RENDERDRAW2DJNI_NATIVE(void, setSnapCoord)(JNIEnv* env, jclass, jobject h, jobjectArray coords)
{
    const auto& at = tqjni::renderframe::renderDraw2DClass;
    at.entry<void>(env, __LINE__, [&] {
        auto carrier = tqjni::renderframe::carrierOf<vndatacarrier::RenderDraw2D>(env, h, at, __LINE__);
        checkSizeMatrix(env, coords, 2);
        std::vector<std::vector<double>> rows;
        toCpp(env, coords, rows);
        carrier->snapCoord = std::move(rows);
    });
}

// A type outside 0 to 10 is refused with "Unknown FeatureDataType" and the carrier keeps its
// feature data; null arrays are empty lists.
RENDERDRAW2DJNI_NATIVE(void, setFeatureData)(JNIEnv* env, jclass, jobject h, jint type, jintArray ids,
                                             jdoubleArray values)
{
    const auto& at = tqjni::renderframe::renderDraw2DClass;
    at.entry<void>(env, __LINE__, [&] {
        auto carrier = tqjni::renderframe::carrierOf<vndatacarrier::RenderDraw2D>(env, h, at, __LINE__);
        std::vector<int> featureIds;
        std::vector<double> featureValues;
        toCpp(env, ids, featureIds);
        toCpp(env, values, featureValues);
        if (static_cast<unsigned>(type) > 10u) throw vnbase::Exception(at.file, __LINE__, "Unknown FeatureDataType");
        carrier->featureDataType = static_cast<vndatacarrier::RenderDraw2D::FeatureDataType>(type);
        carrier->featureIds = std::move(featureIds);
        carrier->featureValues = std::move(featureValues);
    });
}
