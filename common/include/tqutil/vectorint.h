#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <memory>
#include <vector>

namespace vnutil {

// A persistent list of ints, shared with whoever made the record; class id "VectorInt".
class TQUTIL_API VectorInt : public vnbase::Serializable {
public:
    // Holds no vector.
    VectorInt();
    explicit VectorInt(std::shared_ptr<std::vector<int>>& vector);

    // The ints as a counted int array; a record without a vector writes the empty list.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Reads into a new vector, so that a vector shared with another owner stays as it was.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    const std::shared_ptr<std::vector<int>>& getVector() const { return vector_; }

    static int VERSION;

private:
    std::shared_ptr<std::vector<int>> vector_;
};

}  // namespace vnutil
