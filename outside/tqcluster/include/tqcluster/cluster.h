#pragma once

#include <string>
#include <vector>

#define TQCLUSTER_API __attribute__((visibility("default")))

// The cluster library as the bridge calls it. Out vectors come in empty and are filled.
namespace vncluster {

TQCLUSTER_API void initializeCluster();
TQCLUSTER_API void finalizeCluster();
TQCLUSTER_API void abortCluster();

TQCLUSTER_API void sendJByteVec(std::vector<signed char>& data, int n);
TQCLUSTER_API void recvJByteVec(std::vector<signed char>& out, int n);
TQCLUSTER_API void sendCommandJByteVec(std::vector<signed char>& data, int n);
TQCLUSTER_API void recvCommandJByteVec(std::vector<signed char>& out, int n);

TQCLUSTER_API void allGatherJIntVec(std::vector<int>& out, int value);
TQCLUSTER_API void gatherErrorJIntVec(std::vector<int>& out, int value);
TQCLUSTER_API void allGatherJByteVec(std::vector<signed char>& out, std::vector<signed char>& data,
                                     std::vector<int>& first, std::vector<int>& second);
TQCLUSTER_API void gatherErrorJByteVec(std::vector<signed char>& out, std::vector<signed char>& data,
                                       std::vector<int>& first, std::vector<int>& second);
TQCLUSTER_API void gatherOutErrorJByteVec(std::vector<signed char>& data);

TQCLUSTER_API void waitForJNIWork();
TQCLUSTER_API void sendJNIWorkSignal();
TQCLUSTER_API int getJNICommandType();
TQCLUSTER_API void sendJNICommandType(int type);

TQCLUSTER_API int getJNINodeNr();
TQCLUSTER_API int getJNINrNodes();

// Pushes n and returns the new depth of the stack; popping an empty stack does nothing.
TQCLUSTER_API int pushJNILibComm(int n);
TQCLUSTER_API void popJNILibComm();

TQCLUSTER_API void initMPIIO(std::wstring text);
TQCLUSTER_API bool useMPIIO();
TQCLUSTER_API void setClusterRootOnlyOpJNI(bool on);
TQCLUSTER_API bool getClusterRootOnlyOpJNI();

}  // namespace vncluster
