#pragma once

#include "tqmesh/export.h"
#include "tqutil/serializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnmesh {

// Interpolation weights and the indices they apply to, as rows of any lengths. Class id
// "InterpolationMatrix"; the record is version 0, then the double rows and the int rows.
class TQMESH_API InterpolationMatrix : public vnbase::Serializable {
public:
    InterpolationMatrix() = default;
    ~InterpolationMatrix() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the matrix as it was when the record is incomplete or of another version.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    // The 64-bit FNV-1a hash of the double rows, then the int rows (see Mesh::calculateCheckSum).
    std::uint64_t calculateCheckSum() const override;

    // Multiplies every double by factor, recorded as "vnmesh::InterpolationMatrix::scale(#m, factor)".
    void scale(double factor);

    std::vector<std::vector<double>> doubleRows;
    std::vector<std::vector<int>> intRows;
};

}  // namespace vnmesh
