#pragma once

#include "tqsolver/export.h"

#include "tqutil/mutex.h"
#include "tqutil/serializable.h"

#include <cstdint>
#include <string>
#include <vector>

class OSerialStream;
class ISerialStream;

namespace vnbase {
class Prop;
}

// One block of a stored solution; the bridge reads its workspaces as the serializable base, which
// therefore comes first. Class id "SolutionBlockData", with an empty raw record. The constructor
// records its call and obeys an armed failure; the destructor records its call.
class TQSOLVER_API SolutionBlockData : public vnbase::Serializable {
public:
    explicit SolutionBlockData(bool flag);
    ~SolutionBlockData() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    bool flag;
};

// The static part of a stored solution, serializable as SolutionBlockData is, class id
// "SolutionStatic". A new one holds no entries, a non-recursive mutex and two zeros.
class TQSOLVER_API SolutionStatic : public vnbase::Serializable {
public:
    SolutionStatic();
    ~SolutionStatic() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    std::vector<std::int64_t> entries;
    vnthread::Mutex mutex{false};
    std::int64_t first = 0;
    std::int64_t second = 0;
};
