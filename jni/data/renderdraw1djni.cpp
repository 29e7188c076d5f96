// Natives of com.tolvex.nativejni.data.RenderDraw1DJNI, which holds 1D render carriers: the carrier's workspace, its
// box and its snap coordinates.
#include "data/renderframe.h"

#include "tqdatacarrier/renderdraw1d.h"

#include <jni.h>

#include <vector>

// The name is pasted straight onto the Java_ prefix, so it must be spelled exactly as JNI looks it
// up. An overloaded Java method carries its mangled signature after a double underscore, as both
// initWS entries do, where _2 stands for the semicolon that ends a class name. Without extern "C"
// the lookup by name would miss the symbol.
#define RENDERDRAW1DJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDraw1DJNI_##name

// The Java kind plus 3 when it is one of the class's kinds, else the first of them.
RENDERDRAW1DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2IILjava_lang_String_2)(JNIEnv* env, jclass,
                                                                                            jobject h, jint kind,
                                                                                            jint id, jstring label)
{
    // carrierKind runs while the arguments are evaluated, so the kind is settled before
    // createLabelled starts.
    tqjni::renderframe::createLabelled<vndatacarrier::RenderDraw1D>(
        env, __LINE__, h, tqjni::renderframe::renderDraw1DClass, label, tqjni::renderframe::carrierKind(kind, 10, 2),
        static_cast<int>(id));
}

RENDERDRAW1DJNI_NATIVE(void, initWS__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::createMade<vndatacarrier::RenderDraw1D>(env, __LINE__, h,
                                                                tqjni::renderframe::renderDraw1DClass);
}

RENDERDRAW1DJNI_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject h)
{
    tqjni::renderframe::cleanup<vndatacarrier::RenderDraw1D>(env, __LINE__, h, tqjni::renderframe::renderDraw1DClass);
}

RENDERDRAW1DJNI_NATIVE(void, getBoundingBox)(JNIEnv* env, jclass, jobject h, jfloatArray box)
{
    tqjni::renderframe::getBoundingBox<vndatacarrier::RenderDraw1D>(env, __LINE__, h, box,
                                                                    tqjni::renderframe::renderDraw1DClass);
}

// A null array is refused with "Illegal_number_of_rows".
RENDERDRAW1DJNI_NATIVE(void, setSnapCoord)(JNIEnv* env, jclass, jobject h, jdoubleArray coords)
{
    const auto& at = tqjni::renderframe::renderDraw1DClass;
    // Everything that can throw stays inside the body given to entry, because a C++ exception must
    // not unwind out of a native method into the JVM.
    at.entry<void>(env, __LINE__, [&] {
        auto carrier = tqjni::renderframe::carrierOf<vndatacarrier::RenderDraw1D>(env, h, at, __LINE__);
        // The test comes after the carrier lookup, so a bad handle is reported ahead of a null
        // array, and before setSnapCoord, so a refusal leaves the carrier's coordinates alone.
        if (!coords) throw vnbase::Exception(at.file, __LINE__, "Illegal_number_of_rows");
        std::vector<double> values;
        toCpp(env, coords, values);
        carrier->setSnapCoord(values);
    });
}
