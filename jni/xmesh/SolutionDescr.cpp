// Natives of com.tolvex.nativejni.xmesh.Solution: the descriptions and small settings of a
// solution (its reduced-order-model configuration and data, transformation, descriptions, load
// cases, library loop, MPF-parameter text and used-u-type flags). Texts cross one byte per UTF-16
// unit or as the VM's modified UTF-8, fixed per entry. No entry holds a guard.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "xmesh/solutionnative.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"
#include "frame/xmeshentry.h"

#include "tqsolver/romdata.h"
#include "tqsolver/solution.h"

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tqjni::solutiondescr {

using tqjni::narrowText;
using tqjni::nativeOf;
using tqjni::xmesh::Frame;

namespace {

constexpr const char* source = "Solution";

constexpr tqjni::xmesh::EntryClass solutionClass{source, tqjni::xmesh::Guard::none};

// One-, two- and three-byte sequences with their continuation bytes, and no zero byte: what the
// VM may be handed as modified UTF-8.
bool isModifiedUtf8(const std::string& text)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t continuations = 0;
        if (lead == 0) return false;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0)
                continuations = 1;
            else if ((lead & 0xF0) == 0xE0)
                continuations = 2;
            else
                return false;
        }
        if (continuations >= n - i) return false;
        for (std::size_t k = 1; k <= continuations; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += continuations + 1;
    }
    return true;
}

// Modified UTF-8 where the bytes are that, else one UTF-16 unit per byte.
jstring transformText(JNIEnv* env, const std::string& text)
{
    return isModifiedUtf8(text) ? toJavaNewUTF(env, text) : toJavaNew(env, text);
}

// Replaces the text in place with the one read; a failed read leaves it as it was.
void setText(JNIEnv* env, int line, jobject handle, std::string Solution::*member, jstring text,
             std::string (*read)(JNIEnv*, jstring))
{
    solutionClass.entry<void>(env, line, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.*member = read(env, text);
    });
}

jstring getText(JNIEnv* env, int line, jobject handle, std::string Solution::*member,
                jstring (*write)(JNIEnv*, const std::string&))
{
    return solutionClass.entry<jstring>(env, line, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        return write(env, solution.*member);
    });
}

}  // namespace

// Per-unit texts, through the solution's operations.
SOLUTION_NATIVE(void, setROMConfig)(JNIEnv* env, jclass, jobject handle, jstring config)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.setROMConfig(narrowText(env, config));
    });
}

SOLUTION_NATIVE(jstring, getROMConfig)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jstring>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        return toJavaNew(env, solution.getROMConfig());
    });
}

SOLUTION_NATIVE(void, setTransform)(JNIEnv* env, jclass, jobject handle, jobjectArray list)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.setTransform(nativeOf(env, list, vnbase::jVStr2CppVStr));
    });
}

// Each text of the list as modified UTF-8 where it is valid as that, else one unit per byte.
SOLUTION_NATIVE(jobjectArray, getTransform)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        const std::vector<std::string>& list = frame.object<Solution>(handle).transform;
        const vnbase::ObjectArraySites sites{frame.site.file, frame.site.line, frame.site.line,
                                             vnbase::JNI_exception.c_str()};
        return vnbase::newObjectArray(env, vnbase::findClass(env, "java/lang/String"), static_cast<jsize>(list.size()),
                                      sites, [&](jsize i) { return transformText(env, list[i]); });
    });
}

SOLUTION_NATIVE(jboolean, areStaticDofsUpdated)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        return frame.object<Solution>(handle).areStaticDofsUpdated();
    });
}

// An index outside the flags fails with the internal-error key.
SOLUTION_NATIVE(jboolean, getUsedUtypes)(JNIEnv* env, jclass, jobject handle, jint index)
{
    return solutionClass.entry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        const std::vector<bool>& flags = frame.object<Solution>(handle).usedUtypes;
        if (index < 0 || static_cast<std::size_t>(index) >= flags.size())
            throw vnbase::Exception(frame.site.file, frame.site.line, tqjni::xmesh::keys::xmesh.internalError);
        return flags[static_cast<std::size_t>(index)];
    });
}

// Modified UTF-8 texts in place.
SOLUTION_NATIVE(void, setTransVar)(JNIEnv* env, jclass, jobject handle, jstring text)
{
    setText(env, __LINE__, handle, &Solution::transVar, text, vnbase::jStr2CppUTF8Str);
}

SOLUTION_NATIVE(jstring, getTransVar)(JNIEnv* env, jclass, jobject handle)
{
    return getText(env, __LINE__, handle, &Solution::transVar, toJavaNewUTF);
}

SOLUTION_NATIVE(void, setEigDescr)(JNIEnv* env, jclass, jobject handle, jstring text)
{
    setText(env, __LINE__, handle, &Solution::eigDescr, text, vnbase::jStr2CppUTF8Str);
}

SOLUTION_NATIVE(jstring, getEigDescr)(JNIEnv* env, jclass, jobject handle)
{
    return getText(env, __LINE__, handle, &Solution::eigDescr, toJavaNewUTF);
}

SOLUTION_NATIVE(void, setTDescr)(JNIEnv* env, jclass, jobject handle, jstring text)
{
    setText(env, __LINE__, handle, &Solution::tDescr, text, vnbase::jStr2CppUTF8Str);
}

SOLUTION_NATIVE(jstring, getTDescr)(JNIEnv* env, jclass, jobject handle)
{
    return getText(env, __LINE__, handle, &Solution::tDescr, toJavaNewUTF);
}

// Emptied first; a null element fails with the elements before it kept.
SOLUTION_NATIVE(void, setLoadCases)(JNIEnv* env, jclass, jobject handle, jobjectArray cases)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        std::vector<std::string>& loadCases = frame.object<Solution>(handle).loadCases;
        loadCases.clear();
        vnbase::jVStr2CppVUTF8Str(env, cases, loadCases);
    });
}

SOLUTION_NATIVE(jobjectArray, getLoadCases)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        return vnbase::cppVUTF8Str2jVStr(env, frame.object<Solution>(handle).loadCases);
    });
}

SOLUTION_NATIVE(void, setLibLoop)(JNIEnv* env, jclass, jobject handle, jintArray loop)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        std::vector<int>& libLoop = frame.object<Solution>(handle).libLoop;
        libLoop.clear();
        toCpp(env, loop, libLoop);
    });
}

SOLUTION_NATIVE(jintArray, getLibLoop)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jintArray>(env, __LINE__, [&](const Frame& frame) {
        return toJavaNew(env, frame.object<Solution>(handle).libLoop);
    });
}

// One byte per unit, in place.
SOLUTION_NATIVE(void, setHasMpfParams)(JNIEnv* env, jclass, jobject handle, jstring text)
{
    setText(env, __LINE__, handle, &Solution::hasMpfParams, text, narrowText);
}

SOLUTION_NATIVE(jstring, getHasMpfParams)(JNIEnv* env, jclass, jobject handle)
{
    return getText(env, __LINE__, handle, &Solution::hasMpfParams, toJavaNew);
}

// The empty result handle shares the data that the solution gives, an empty pointer too; a
// handle that holds a workspace keeps it.
SOLUTION_NATIVE(void, getROMData)(JNIEnv* env, jclass, jobject handle, jobject result)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& solution = frame.object<Solution>(handle);
        tqjni::xmesh::create(env, result, solution.getROMData());
    });
}

}  // namespace tqjni::solutiondescr
