// Natives of com.tolvex.nativejni.xmesh.Xmesh: assembly, solution mapping and the counts of
// degrees of freedom and events. The assembly entries check their option keys before the model
// lock and write their results into the result set under it.
#include "tqutil/jniarrayutil.h"
#include "tqutil/prop.h"
#include "xmesh/xmeshnative.h"

#include "tqarray/array.h"
#include "tqarray/sparse.h"
#include "tqarray/vector.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::xmeshassembly {

using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;
using tqjni::xmesh::underModelLock;
using vnbase::Prop;

namespace {

namespace keys = tqjni::xmesh::keys;

// An option key and whether its check supplies the registered default.
struct OptionKey {
    const char* name;
    bool useDefault;
};

constexpr OptionKey mapSolJacKeys[]{{"assemtol", true},  {"blocksize", true}, {"cachepattern", true},
                                    {"complexfun", true}, {"complex", true},  {"domwise", false},
                                    {"gmap", true},      {"hashsize", true},  {"matherr", true},
                                    {"mcase", false},    {"mcasesrc", false}, {"assempara", true},
                                    {"solcomp", true}};
constexpr OptionKey sorVecMatrixKeys[]{{"assemtol", true}, {"blocksize", true}, {"hashsize", true},
                                       {"mcase", false},   {"assempara", true}, {"solcomp", true}};

// A checked "domwise" holds only "auto", "on" and "off"; any other element fails.
void checkDomwise(const Frame& frame, const Prop& options)
{
    if (!options.got("domwise")) return;
    for (const std::string& value : options.getVectorString("domwise"))
        if (value != "auto" && value != "on" && value != "off")
            throw vnbase::Exception(frame.site.file, __LINE__, "Property_Domwise_has_illegal_value");
}

// Checks the keys in order, "domwise" followed by its value test, then refuses what no check saw.
void checkOptions(const Frame& frame, Prop& options, std::span<const OptionKey> keyList)
{
    for (const OptionKey& key : keyList) {
        options.check(key.name, key.useDefault);
        if (std::string(key.name) == "domwise") checkDomwise(frame, options);
    }
    options.assertChecked();
}

// The index array as a real vector of doubles.
Vector columnIndices(const Array<int, 1>& indices)
{
    const std::size_t n = indices.numel();
    Vector column(n, false);
    double* values = column.getdArr();
    const int* source = indices.data();
    for (std::size_t i = 0; i < n; ++i) values[i] = source[i];
    return column;
}

template <typename Result, typename Body>
Result assemblyEntry(JNIEnv* env, int line, const vnbase::JniKeys& keys, Body&& body)
{
    return tqjni::xmesh::entry<Result>(env, {"Xmesh", line, keys}, Guard::exclusive, std::forward<Body>(body));
}

}  // namespace

XMESH_NATIVE(void, assemInit)(JNIEnv* env, jclass, jobject model, jobject options, jobject solution)
{
    assemblyEntry<void>(env, __LINE__, keys::assemInit, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& optionSet = frame.object<Prop>(options);
        Solution& target = frame.object<Solution>(solution);
        Xmesh::assemInitCheck(optionSet);
        optionSet.assertChecked();
        underModelLock(xmesh, [&] { xmesh.assemInit(optionSet, target); });
    });
}

XMESH_NATIVE(void, xMapSolJac)(JNIEnv* env, jclass, jobject model, jobject otherModel, jobject options, jobject result)
{
    assemblyEntry<void>(env, __LINE__, keys::xMapSolJac, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const Xmesh& other = frame.object<Xmesh>(otherModel);
        Prop& optionSet = frame.object<Prop>(options);
        Prop& resultSet = frame.object<Prop>(result);
        checkOptions(frame, optionSet, mapSolJacKeys);
        Sparse matrix;
        tqjni::CallRun run;
        underModelLock(xmesh, [&] {
            underModelLock(other, [&] {
                xmesh.xMapSolJac(run.run(), optionSet, other, matrix);
                resultSet.setany("T", vnboost::any(matrix));
            });
        });
    });
}

XMESH_NATIVE(void, xSORVecMatrix)(JNIEnv* env, jclass, jobject model, jobject options, jobject result)
{
    assemblyEntry<void>(env, __LINE__, keys::xSORVecMatrix, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& optionSet = frame.object<Prop>(options);
        Prop& resultSet = frame.object<Prop>(result);
        checkOptions(frame, optionSet, sorVecMatrixKeys);
        Sparse matrix;
        std::shared_ptr<Array<int, 1>> indices;
        underModelLock(xmesh, [&] {
            xmesh.xSORVecMatrix(optionSet, matrix, indices);
            resultSet.setany("T", vnboost::any(matrix));
            if (indices) resultSet.setany("colind", vnboost::any(columnIndices(*indices)));
        });
    });
}

XMESH_NATIVE(jint, getNDofs)(JNIEnv* env, jclass, jobject model, jint number)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getNDofs(number, false); });
}

XMESH_NATIVE(jint, getNStateDofs)(JNIEnv* env, jclass, jobject model, jint number)
{
    return modelEntry<jint>(env, __LINE__, Guard::exclusive,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getNStateDofs(number); });
}

XMESH_NATIVE(jintArray, getNDofsAll)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jintArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const std::vector<int> counts = frame.object<Xmesh>(model).getNGdof();
        return toJavaNew(env, counts);
    });
}

XMESH_NATIVE(jint, getNExplEvents)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getNExplEvents(); });
}

XMESH_NATIVE(jint, getNImplEvents)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getNImplEvents(); });
}

}  // namespace tqjni::xmeshassembly
