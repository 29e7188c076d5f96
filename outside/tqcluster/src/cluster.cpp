// A cluster of one node: node 0 of 1. Sends go into loopback queues per channel (data and
// command) and receives take from them; gathers return this node's own contribution. Every call
// is recorded and may be made to fail through the recorder.
#include "tqcluster/cluster.h"

#include "stubkit/recorder.h"

#include <deque>
#include <mutex>

namespace vncluster {

namespace {

using Bytes = std::vector<signed char>;

struct ClusterState {
    std::mutex mutex;
    std::deque<Bytes> dataQueue;
    std::deque<Bytes> commandQueue;
    std::vector<int> libComms;
    bool workSignal = false;
    int commandType = 0;
    bool rootOnly = false;
    std::wstring mpiIO;
};

ClusterState& state()
{
    static ClusterState clusterState;
    return clusterState;
}

void send(std::deque<Bytes>& queue, const Bytes& data)
{
    std::lock_guard lock(state().mutex);
    queue.push_back(data);
}

// Takes the oldest message; nothing pending gives nothing.
void receive(std::deque<Bytes>& queue, Bytes& out)
{
    std::lock_guard lock(state().mutex);
    if (queue.empty()) return;
    out = std::move(queue.front());
    queue.pop_front();
}

}  // namespace

void initializeCluster() { tqstub::record("vncluster::initializeCluster"); }

void finalizeCluster() { tqstub::record("vncluster::finalizeCluster"); }

void abortCluster() { tqstub::record("vncluster::abortCluster"); }

void sendJByteVec(Bytes& data, int n)
{
    tqstub::record("vncluster::sendJByteVec", data, n);
    send(state().dataQueue, data);
}

void recvJByteVec(Bytes& out, int n)
{
    tqstub::record("vncluster::recvJByteVec", out, n);
    receive(state().dataQueue, out);
}

void sendCommandJByteVec(Bytes& data, int n)
{
    tqstub::record("vncluster::sendCommandJByteVec", data, n);
    send(state().commandQueue, data);
}

void recvCommandJByteVec(Bytes& out, int n)
{
    tqstub::record("vncluster::recvCommandJByteVec", out, n);
    receive(state().commandQueue, out);
}

void allGatherJIntVec(std::vector<int>& out, int value)
{
    tqstub::record("vncluster::allGatherJIntVec", out, value);
    out.assign(1, value);
}

void gatherErrorJIntVec(std::vector<int>& out, int value)
{
    tqstub::record("vncluster::gatherErrorJIntVec", out, value);
    out.assign(1, value);
}

void allGatherJByteVec(Bytes& out, Bytes& data, std::vector<int>& first, std::vector<int>& second)
{
    tqstub::record("vncluster::allGatherJByteVec", out, data, first, second);
    out = data;
}

void gatherErrorJByteVec(Bytes& out, Bytes& data, std::vector<int>& first, std::vector<int>& second)
{
    tqstub::record("vncluster::gatherErrorJByteVec", out, data, first, second);
    out = data;
}

void gatherOutErrorJByteVec(Bytes& data) { tqstub::record("vncluster::gatherOutErrorJByteVec", data); }

void waitForJNIWork()
{
    tqstub::record("vncluster::waitForJNIWork");
    std::lock_guard lock(state().mutex);
    state().workSignal = false;
}

void sendJNIWorkSignal()
{
    tqstub::record("vncluster::sendJNIWorkSignal");
    std::lock_guard lock(state().mutex);
    state().workSignal = true;
}

int getJNICommandType()
{
    tqstub::record("vncluster::getJNICommandType");
    std::lock_guard lock(state().mutex);
    return state().commandType;
}

void sendJNICommandType(int type)
{
    tqstub::record("vncluster::sendJNICommandType", type);
    std::lock_guard lock(state().mutex);
    state().commandType = type;
}

int getJNINodeNr()
{
    tqstub::record("vncluster::getJNINodeNr");
    return 0;
}

int getJNINrNodes()
{
    tqstub::record("vncluster::getJNINrNodes");
    return 1;
}

int pushJNILibComm(int n)
{
    tqstub::record("vncluster::pushJNILibComm", n);
    std::lock_guard lock(state().mutex);
    state().libComms.push_back(n);
    return static_cast<int>(state().libComms.size());
}

void popJNILibComm()
{
    tqstub::record("vncluster::popJNILibComm");
    std::lock_guard lock(state().mutex);
    if (!state().libComms.empty()) state().libComms.pop_back();
}

void initMPIIO(std::wstring text)
{
    tqstub::record("vncluster::initMPIIO", text);
    std::lock_guard lock(state().mutex);
    state().mpiIO = std::move(text);
}

bool useMPIIO()
{
    tqstub::record("vncluster::useMPIIO");
    std::lock_guard lock(state().mutex);
    return !state().mpiIO.empty();
}

void setClusterRootOnlyOpJNI(bool on)
{
    tqstub::record("vncluster::setClusterRootOnlyOpJNI", on);
    std::lock_guard lock(state().mutex);
    state().rootOnly = on;
}

bool getClusterRootOnlyOpJNI()
{
    tqstub::record("vncluster::getClusterRootOnlyOpJNI");
    std::lock_guard lock(state().mutex);
    return state().rootOnly;
}

}  // namespace vncluster
