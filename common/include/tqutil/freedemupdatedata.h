#pragma once

#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/freedraweditgenericrep.h"

#include <map>
#include <vector>

// The free-drawing features of a sketch, keyed by feature id: the ids of each feature's
// objects, its properties as opaque bytes and, for geometry without a feature type, generic
// representations of its curves. Supersedes every record queued before it.
class TQUTIL_API FreeDEMUpdateData : public vnutil::DrawEditManagerUpdateData {
public:
    explicit FreeDEMUpdateData(int revision);

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Replaces all three maps; a repeated feature id keeps the value read last.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    bool supersedesPrevious() const override;
    // next, when it is a constraint-geometry record or supersedes the previous records.
    std::shared_ptr<const vnutil::DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const override;

    // Copies both maps; genericReps stays.
    void generateFreeUpdateData(const std::map<int, std::vector<int>>& featureObjectIds,
                                const std::map<int, std::vector<unsigned char>>& featureProperties);
    // Exactly size default representations for the feature; std::bad_alloc for a negative size.
    void setGenericRepVecSize(int featureId, int size);
    // The representation at index, to be filled in place; the index must lie below the size
    // set by setGenericRepVecSize.
    vnutil::FreeDrawEditGenericRep& getNewRep(int featureId, int index);

    std::map<int, std::vector<int>> featureObjectIds;
    std::map<int, std::vector<unsigned char>> featureProperties;
    std::map<int, std::vector<vnutil::FreeDrawEditGenericRep>> genericReps;
};
