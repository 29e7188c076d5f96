#pragma once

#include "tqutil/exception.h"
#include "tqutil/serializable.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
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
// The same with the checksum of an inner manifold folded in last.
std::uint64_t checkSum(const std::string& classId, const std::vector<double>& record, std::uint64_t inner);
// The version 0 and the values.
void write(OSerialStream& out, const std::vector<double>& record);
// "Incompatible_native_file_version" for any version but 0.
std::vector<double> read(ISerialStream& in);
bool finite(const std::vector<double>& values);
// The quarter turns an angle span covers: at least 1, at most 2^16 (also for a span that is not
// finite), so that counts derived from it stay small ints.
int quarterTurns(double span);
// The int at record[at] when it is one in [lo, hi]; -1 otherwise.
int countAt(const std::vector<double>& record, std::size_t at, int lo, int hi);
// count values of record from index from.
std::vector<double> slice(const std::vector<double>& record, std::size_t from, std::size_t count);
// The groups one after the other.
std::vector<double> flat(std::initializer_list<std::initializer_list<double>> groups);
// x normalised and y made orthogonal to it and normalised (three coordinates each); false when
// either vanishes.
bool orthonormalFrame(const double* x, const double* y, double* xn, double* yn);
// The scale factor of a conformal map; "Unsupported_operation_on_this_type_of_object" naming
// the class for another.
double conformalScale(const vngeom::Transform& t, const std::string& classId);

// A new empty object of the class: from the stand-in's factory, else from the registered ones;
// empty when none knows the class.
std::shared_ptr<vnbase::Serializable> createEmpty(const std::string& classId);
// The class id and the raw record, without options: noOptions is an empty set, which a writer of
// many manifolds passes to each.
void writeManifold(OSerialStream& out, const vnbase::Serializable& m, vnbase::Prop& noOptions);
// The same with an empty set of its own.
void writeManifold(OSerialStream& out, const vnbase::Serializable& m);
// An object written by writeManifold; "Internal_geometry_error" for an unknown class or beyond
// 32 levels of objects read inside one another.
std::shared_ptr<vnbase::Serializable> readObject(ISerialStream& in);

// readObject as a T; "Internal_geometry_error" for another class.
template <typename T>
std::shared_ptr<T> readManifold(ISerialStream& in)
{
    std::shared_ptr<T> m = std::dynamic_pointer_cast<T>(readObject(in));
    if (!m) throw vnbase::Exception("records", __LINE__, "Internal_geometry_error", "Manifold of another kind");
    return m;
}

// A copy of m through its record; empty when its class cannot be created.
std::shared_ptr<vnbase::Serializable> copyObject(const vnbase::Serializable& m);

template <typename T>
std::shared_ptr<T> copyOf(const T& m)
{
    return std::dynamic_pointer_cast<T>(copyObject(m));
}

}  // namespace tqtolvexgeom::records
