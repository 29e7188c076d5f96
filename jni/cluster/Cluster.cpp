// Natives of com.tolvex.nativejni.cluster.Cluster: the message channel between cluster nodes.
// Each entry converts its arguments, makes one call into the cluster library and converts the
// filled output vector into a new Java array.
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"

#include "tqcluster/cluster.h"

#include <jni.h>

#include <string>
#include <vector>

namespace tqjni::cluster {

namespace {

using Bytes = std::vector<signed char>;

constexpr vnbase::JniSite site(int line)
{
    return {"Cluster", line, {"Out_of_memory_in_TOLVEX_Cluster", "Internal_error_in_TOLVEX_Cluster"}};
}

Bytes bytesOf(JNIEnv* env, jbyteArray data)
{
    Bytes bytes;
    toCpp(env, data, bytes);
    return bytes;
}

std::vector<int> intsOf(JNIEnv* env, jintArray values)
{
    std::vector<int> ints;
    toCpp(env, values, ints);
    return ints;
}

using ByteGather = void (*)(Bytes&, Bytes&, std::vector<int>&, std::vector<int>&);
using IntGather = void (*)(std::vector<int>&, int);
using Receive = void (*)(Bytes&, int);
using Send = void (*)(Bytes&, int);

jbyteArray gatherBytes(JNIEnv* env, ByteGather gather, jbyteArray data, jintArray first, jintArray second)
{
    Bytes out;
    Bytes bytes = bytesOf(env, data);
    std::vector<int> firstInts = intsOf(env, first);
    std::vector<int> secondInts = intsOf(env, second);
    gather(out, bytes, firstInts, secondInts);
    return toJavaNew(env, out);
}

jintArray gatherInts(JNIEnv* env, IntGather gather, jint value)
{
    std::vector<int> out;
    gather(out, value);
    return toJavaNew(env, out);
}

jbyteArray receive(JNIEnv* env, Receive receiveBytes, jint n)
{
    Bytes out;
    receiveBytes(out, n);
    return toJavaNew(env, out);
}

void send(JNIEnv* env, Send sendBytes, jbyteArray data, jint n)
{
    Bytes bytes = bytesOf(env, data);
    sendBytes(bytes, n);
}

}  // namespace

#define CLUSTER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_cluster_Cluster_##name

CLUSTER_NATIVE(void, sendByteArray)(JNIEnv* env, jclass, jbyteArray data, jint n)
{
    vnbase::jniEntry<void>(env, site(44), [&] { send(env, vncluster::sendJByteVec, data, n); });
}

CLUSTER_NATIVE(jbyteArray, recvByteArray)(JNIEnv* env, jclass, jint n)
{
    return vnbase::jniEntry<jbyteArray>(env, site(60), [&] { return receive(env, vncluster::recvJByteVec, n); });
}

CLUSTER_NATIVE(void, sendCommandByteArray)(JNIEnv* env, jclass, jbyteArray data, jint n)
{
    vnbase::jniEntry<void>(env, site(78), [&] { send(env, vncluster::sendCommandJByteVec, data, n); });
}

CLUSTER_NATIVE(jbyteArray, recvCommandByteArray)(JNIEnv* env, jclass, jint n)
{
    return vnbase::jniEntry<jbyteArray>(env, site(95),
                                        [&] { return receive(env, vncluster::recvCommandJByteVec, n); });
}

CLUSTER_NATIVE(void, gatherOutErrorByteArray)(JNIEnv* env, jclass, jbyteArray data)
{
    vnbase::jniEntry<void>(env, site(114), [&] {
        Bytes bytes = bytesOf(env, data);
        vncluster::gatherOutErrorJByteVec(bytes);
    });
}

CLUSTER_NATIVE(jintArray, gatherErrorIntArray)(JNIEnv* env, jclass, jint value)
{
    return vnbase::jniEntry<jintArray>(env, site(131),
                                       [&] { return gatherInts(env, vncluster::gatherErrorJIntVec, value); });
}

CLUSTER_NATIVE(jbyteArray, gatherErrorByteArray)(JNIEnv* env, jclass, jbyteArray data, jintArray first,
                                                 jintArray second)
{
    return vnbase::jniEntry<jbyteArray>(env, site(154), [&] {
        return gatherBytes(env, vncluster::gatherErrorJByteVec, data, first, second);
    });
}

CLUSTER_NATIVE(jintArray, allGatherIntArray)(JNIEnv* env, jclass, jint value)
{
    return vnbase::jniEntry<jintArray>(env, site(171),
                                       [&] { return gatherInts(env, vncluster::allGatherJIntVec, value); });
}

CLUSTER_NATIVE(jbyteArray, allGatherByteArray)(JNIEnv* env, jclass, jbyteArray data, jintArray first,
                                               jintArray second)
{
    return vnbase::jniEntry<jbyteArray>(env, site(194), [&] {
        return gatherBytes(env, vncluster::allGatherJByteVec, data, first, second);
    });
}

CLUSTER_NATIVE(void, waitForWorkSignalNative)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(211), [] { vncluster::waitForJNIWork(); });
}

CLUSTER_NATIVE(jint, getCommandType)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jint>(env, site(225), [] { return vncluster::getJNICommandType(); });
}

CLUSTER_NATIVE(void, sendWorkSignal)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(241), [] { vncluster::sendJNIWorkSignal(); });
}

CLUSTER_NATIVE(void, sendCommandType)(JNIEnv* env, jclass, jint type)
{
    vnbase::jniEntry<void>(env, site(256), [&] { vncluster::sendJNICommandType(type); });
}

CLUSTER_NATIVE(jint, getNodeID)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jint>(env, site(270), [] { return vncluster::getJNINodeNr(); });
}

// A failure answers one node.
CLUSTER_NATIVE(jint, getNumberNodes)(JNIEnv* env, jclass)
{
    jint nodes = 1;
    vnbase::jniEntry<void>(env, site(285), [&] { nodes = vncluster::getJNINrNodes(); });
    return nodes;
}

CLUSTER_NATIVE(jint, pushLibComm)(JNIEnv* env, jclass, jint n)
{
    return vnbase::jniEntry<jint>(env, site(300), [&] { return vncluster::pushJNILibComm(n); });
}

CLUSTER_NATIVE(void, popLibComm)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(316), [] { vncluster::popJNILibComm(); });
}

CLUSTER_NATIVE(jboolean, getClusterRootOnlyOp)(JNIEnv* env, jclass)
{
    return vnbase::jniEntry<jboolean>(env, site(330),
                                      []() -> jboolean { return vncluster::getClusterRootOnlyOpJNI(); });
}

CLUSTER_NATIVE(void, setClusterRootOnlyOp)(JNIEnv* env, jclass, jboolean on)
{
    vnbase::jniEntry<void>(env, site(345), [&] { vncluster::setClusterRootOnlyOpJNI(on != JNI_FALSE); });
}

CLUSTER_NATIVE(jboolean, initializeMPIIO)(JNIEnv* env, jclass, jstring text)
{
    return vnbase::jniEntry<jboolean>(
        env, {"Cluster", 356, {"Out_of_memory_xmesh_processing", "Internal_error_xmesh_processing"}},
        [&]() -> jboolean {
            std::wstring wide;
            vnbase::jStr2CppWStr(env, text, wide);
            vncluster::initMPIIO(wide);
            return vncluster::useMPIIO();
        });
}

}  // namespace tqjni::cluster
