#pragma once

#include "serializable.h"

#include <jni.h>

#include <string>

class OSerialStream;
class ISerialStream;

// A solution of the solver library; the bridge reads its workspaces as the serializable base,
// which therefore comes first. Class id "Solution", with an empty raw record.
class __attribute__((visibility("default"))) Solution : public vnbase::Serializable {
public:
    // The factory is the Java solution factory of the call; no reference to it is kept.
    explicit Solution(jobject solutionFactory = nullptr);
    ~Solution() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    bool finished = false;
};
