// Natives of com.tolvex.nativejni.xmesh.Solution: where the parts of a solution live (the tags and
// file names of its blocks, its own and its static part's tag and file name, the cluster storage,
// untracked temporary files), writing the last block, the binding to the static part and the Java
// object, and the initialisation from a type, a name, slot flags and a slot length. No entry holds
// a guard.
#include "frame/javaconvert.h"
#include "xmesh/solutionnative.h"
#include "frame/xmeshentry.h"

#include "tqsolver/solution.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::solutionfiles {

using tqjni::xmesh::Frame;

namespace {

constexpr const char* source = "Solution";

constexpr tqjni::xmesh::EntryClass solutionClass{source, tqjni::xmesh::Guard::none};

// What marks a block held in memory in place of its file name.
constexpr const char* blockInMemory = "bmResource";

// The slots of an initialisation, one per flag that decides one.
constexpr std::size_t initSlots = 9;

// A block number as an index of both block lists; a negative one fails at the site.
std::size_t blockOf(const Frame& frame, jint block)
{
    if (block < 0) throw vnbase::Exception(frame.site.file, frame.site.line, tqjni::xmesh::keys::xmesh.internalError);
    return static_cast<std::size_t>(block);
}

// Entry block of the list, the list grown to hold it first; neither list ever shrinks.
template <typename T>
T& blockEntry(std::vector<T>& list, std::size_t block)
{
    if (block >= list.size()) list.resize(block + 1);
    return list[block];
}

// Sets the solution tag and, while the static part's tag is 0, that one too.
void setTag(Solution& solution, jlong tag)
{
    solution.solTag = tag;
    if (solution.solStaticTag == 0) solution.solStaticTag = tag;
}

// Initialises the solution: the slots whose flag among the first nine is positive hold n entries
// of 1 for type 0 and of 2 for any other type. Fewer than nine flags fail at the site.
void initialise(const Frame& frame, jobject handle, jint type, jstring name, jintArray flagArray, jint n, double value)
{
    Solution& solution = frame.object<Solution>(handle);
    const std::vector<std::string> names{narrowText(frame.env, name)};
    const auto flags = fromJava<Array<int, 1>>(frame.env, flagArray);
    MultiTree<Array<int, 1>, 1> slots(initSlots);
    if (flags.numel() < initSlots)
        throw vnbase::Exception(frame.site.file, frame.site.line, tqjni::xmesh::keys::xmesh.internalError);
    const int fill = type == 0 ? 1 : 2;
    for (std::size_t i = 0; i < initSlots; ++i) {
        if (flags[i] <= 0) continue;
        auto slot = std::make_shared<Array<int, 1>>(n);
        slot->fill(fill);
        slots.leaf(i) = std::move(slot);
    }
    solution.init(static_cast<SolutionType>(type), names, slots, flags, 1, false, value);
}

}  // namespace

SOLUTION_NATIVE(jlong, getNumBlocks)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) {
        return static_cast<jlong>(frame.object<Solution>(handle).getNumBlocks());
    });
}

SOLUTION_NATIVE(void, writeLastSolBlockToDisk)(JNIEnv* env, jclass, jobject handle)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) { frame.object<Solution>(handle).flush(true); });
}

// The solution gets its own share of the static part, an empty one as it is.
SOLUTION_NATIVE(void, setSolutionStatic)(JNIEnv* env, jclass, jobject handle, jobject part)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.connectSolData(frame.pointer<SolutionStatic>(part));
        solution.migrateAcrossSolutionParts();
    });
}

// The object goes to the solution as it arrives, without a reference of its own.
SOLUTION_NATIVE(void, attachToCpp)(JNIEnv* env, jclass, jobject handle, jobject javaSolution)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.setJsolution(javaSolution);
        solution.migrateAcrossSolutionParts();
    });
}

SOLUTION_NATIVE(jlongArray, getSolBlockTags)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlongArray>(
        env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, frame.object<Solution>(handle).solBlockTags); });
}

SOLUTION_NATIVE(jlong, getSolutionTag)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlong>(env, __LINE__,
                                      [&](const Frame& frame) -> jlong { return frame.object<Solution>(handle).solTag; });
}

SOLUTION_NATIVE(jlong, getSolutionStaticTag)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jlong>(
        env, __LINE__, [&](const Frame& frame) -> jlong { return frame.object<Solution>(handle).solStaticTag; });
}

SOLUTION_NATIVE(void, setSolutionTag)(JNIEnv* env, jclass, jobject handle, jlong tag)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) { setTag(frame.object<Solution>(handle), tag); });
}

SOLUTION_NATIVE(void, setSolutionStaticTag)(JNIEnv* env, jclass, jobject handle, jlong tag)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) { frame.object<Solution>(handle).solStaticTag = tag; });
}

// The tag is stored before the name is converted, so a failed conversion leaves the new tag.
SOLUTION_NATIVE(void, setSolBlockTagAndFilename)(JNIEnv* env, jclass, jobject handle, jint block, jlong tag,
                                                 jstring filename)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        const std::size_t b = blockOf(frame, block);
        blockEntry(solution.solBlockTags, b) = tag;
        std::string name = narrowText(env, filename);
        blockEntry(solution.solBlockFilenames, b) = std::move(name);
    });
}

SOLUTION_NATIVE(void, setTagForSolBlockInRAM)(JNIEnv* env, jclass, jobject handle, jint block, jlong tag)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        const std::size_t b = blockOf(frame, block);
        blockEntry(solution.solBlockTags, b) = tag;
        blockEntry(solution.solBlockFilenames, b) = blockInMemory;
        solution.defineBlockStored(b);
    });
}

// Null, without an exception, for a block that has no file name.
SOLUTION_NATIVE(jstring, getSolBlockFilename)(JNIEnv* env, jclass, jobject handle, jint block)
{
    return solutionClass.entry<jstring>(env, __LINE__, [&](const Frame& frame) -> jstring {
        const std::vector<std::string>& names = frame.object<Solution>(handle).solBlockFilenames;
        if (block < 0 || static_cast<std::size_t>(block) >= names.size()) return nullptr;
        return toJavaNew(env, names[static_cast<std::size_t>(block)]);
    });
}

SOLUTION_NATIVE(jobjectArray, getAllSolBlockFilenames)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jobjectArray>(
        env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, frame.object<Solution>(handle).solBlockFilenames); });
}

// Both lists are emptied first; a null array leaves its list empty, and a null name fails with the
// names before it kept and the tags empty.
SOLUTION_NATIVE(void, addSolBlockTagsAndFilenames)(JNIEnv* env, jclass, jobject handle, jlongArray tags,
                                                   jobjectArray filenames)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& solution = frame.object<Solution>(handle);
        solution.solBlockTags.clear();
        solution.solBlockFilenames.clear();
        vnbase::jVStr2CppVStr(env, filenames, solution.solBlockFilenames);
        toCpp(env, tags, solution.solBlockTags);
    });
}

// The two below convert straight into the name, which a failed conversion leaves as it was.
SOLUTION_NATIVE(void, setSolFilename)(JNIEnv* env, jclass, jobject handle, jstring filename)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        vnbase::jStr2CppStr(env, filename, frame.object<Solution>(handle).solFilename);
    });
}

SOLUTION_NATIVE(void, setSolStaticFilename)(JNIEnv* env, jclass, jobject handle, jstring filename)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        vnbase::jStr2CppStr(env, filename, frame.object<Solution>(handle).solStaticFilename);
    });
}

SOLUTION_NATIVE(jstring, getSolFilename)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jstring>(
        env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, frame.object<Solution>(handle).solFilename); });
}

SOLUTION_NATIVE(jstring, getSolStaticFilename)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jstring>(
        env, __LINE__, [&](const Frame& frame) { return toJavaNew(env, frame.object<Solution>(handle).solStaticFilename); });
}

SOLUTION_NATIVE(void, untrackedTmpFiles)(JNIEnv* env, jclass, jobject handle, jboolean untracked)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        frame.object<Solution>(handle).untrackedTmpFiles = untracked != JNI_FALSE;
    });
}

SOLUTION_NATIVE(jboolean, hasUntrackedTmpFiles)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jboolean>(env, __LINE__, [&](const Frame& frame) -> jboolean {
        return frame.object<Solution>(handle).untrackedTmpFiles;
    });
}

SOLUTION_NATIVE(jstring, getClusterStorage)(JNIEnv* env, jclass, jobject handle)
{
    return solutionClass.entry<jstring>(env, __LINE__, [&](const Frame& frame) {
        return toJavaNew(env, frame.object<Solution>(handle).getClusterStorage());
    });
}

// The text is converted before the handle is read.
SOLUTION_NATIVE(void, setClusterStorage)(JNIEnv* env, jclass, jobject handle, jstring storage)
{
    solutionClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        std::string text = narrowText(env, storage);
        frame.object<Solution>(handle).setClusterStorage(std::move(text));
    });
}

SOLUTION_NATIVE(void, initVal)(JNIEnv* env, jclass, jobject handle, jint type, jstring name, jintArray flags, jint n,
                               jdouble value)
{
    solutionClass.entry<void>(env, __LINE__,
                              [&](const Frame& frame) { initialise(frame, handle, type, name, flags, n, value); });
}

SOLUTION_NATIVE(void, initZero)(JNIEnv* env, jclass, jobject handle, jint type, jstring name, jintArray flags, jint n)
{
    solutionClass.entry<void>(env, __LINE__,
                              [&](const Frame& frame) { initialise(frame, handle, type, name, flags, n, 0.0); });
}

}  // namespace tqjni::solutionfiles
