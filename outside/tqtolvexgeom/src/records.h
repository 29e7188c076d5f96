#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ISerialStream;
class OSerialStream;

namespace vngeom {
class Transform;
}

// What the stand-in's manifolds defined by a record of doubles share.
namespace tqtolvexgeom::records {

// FNV-1a over the class id and the values (both zeros alike).
std::uint64_t checkSum(const std::string& classId, const std::vector<double>& record);
// The version 0 and the values.
void write(OSerialStream& out, const std::vector<double>& record);
// "Incompatible_native_file_version" for any version but 0.
std::vector<double> read(ISerialStream& in);
bool finite(const std::vector<double>& values);
// The groups one after the other.
std::vector<double> flat(std::initializer_list<std::initializer_list<double>> groups);
// x normalised and y made orthogonal to it and normalised (three coordinates each); false when
// either vanishes.
bool orthonormalFrame(const double* x, const double* y, double* xn, double* yn);
// The scale factor of a conformal map; "Unsupported_operation_on_this_type_of_object" naming
// the class for another.
double conformalScale(const vngeom::Transform& t, const std::string& classId);

}  // namespace tqtolvexgeom::records
