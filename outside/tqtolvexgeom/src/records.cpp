/*
 * Shared helpers for geometry objects defined by a class id and a list of doubles: checksums,
 * versioned reading and writing, checks on record values, and creation of objects by class name.
 * An object is written with its class id first, so that reading can create an empty object of that
 * class and let it load the rest. Copying is a write to memory followed by a read. Reading counts
 * its nesting depth per thread, which bounds recursion on nested objects.
 */
#include "records.h"

#include "tqtolvexgeom/tolvexserialfactory.h"

#include "tqutil/prop.h"

#include "tqgeom/transform.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

namespace tqtolvexgeom::records {

namespace {

void fold(std::uint64_t& h, const void* data, std::size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        // FNV-1a takes the xor before the multiplication; swapping them would change every
        // checksum. The product wraps modulo 2^64, which is well defined for unsigned integers.
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

std::uint64_t checkSum(const std::string& classId, const std::vector<double>& record)
{
    std::uint64_t h = 14695981039346656037ull;
    fold(h, classId.data(), classId.size());
    for (double v : record) {
        // -0.0 equals 0.0 but has a different sign bit, so it is replaced before the bits are
        // hashed.
        const double value = v == 0 ? 0.0 : v;
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        fold(h, &bits, sizeof bits);
    }
    return h;
}

std::uint64_t checkSum(const std::string& classId, const std::vector<double>& record, std::uint64_t inner)
{
    std::uint64_t h = checkSum(classId, record);
    fold(h, &inner, sizeof inner);
    return h;
}

void write(OSerialStream& out, const std::vector<double>& record) { out << 0 << record; }

std::vector<double> read(ISerialStream& in)
{
    int version = 0;
    in >> version;
    // Checked before the values are read, since another version may lay them out differently.
    if (version != 0) throw vnbase::Exception("records", __LINE__, "Incompatible_native_file_version");
    std::vector<double> record;
    in >> record;
    return record;
}

bool finite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

int quarterTurns(double span)
{
    constexpr int most = 1 << 16;
    // The small slack keeps rounding from adding a quarter: a span a hair above pi / 2 still gives
    // 1, while 3.5 gives ceil(2.23) = 3.
    const double quarters = std::ceil(span / (std::numbers::pi / 2) - 1e-12);
    // Has to come before the cast, because converting NaN or a value too large for int is
    // undefined.
    if (std::isnan(quarters) || quarters >= most) return most;
    return quarters <= 1 ? 1 : static_cast<int>(quarters);
}

int countAt(const std::vector<double>& record, std::size_t at, int lo, int hi)
{
    if (at >= record.size()) return -1;
    const double v = record[at];
    // NaN fails the range comparisons and gives -1. With lo = 1 and hi = 10, 3.0 gives 3, while
    // 3.5 and 11.0 give -1.
    return v >= lo && v <= hi && v == std::floor(v) ? static_cast<int>(v) : -1;
}

// The caller must ensure that from + count does not exceed the record's size; nothing is checked
// here.
std::vector<double> slice(const std::vector<double>& record, std::size_t from, std::size_t count)
{
    return std::vector<double>(record.begin() + from, record.begin() + from + count);
}

std::vector<double> flat(std::initializer_list<std::initializer_list<double>> groups)
{
    std::vector<double> v;
    for (const auto& g : groups) v.insert(v.end(), g.begin(), g.end());
    return v;
}

// Gram-Schmidt: x = (0,2,0) and y = (3,4,0) give xn = (0,1,0), d = 4, a remainder of (3,0,0) and
// yn = (1,0,0). On false the outputs may be partly written, so callers must not use them.
bool orthonormalFrame(const double* x, const double* y, double* xn, double* yn)
{
    const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (!(lx > 0)) return false;
    for (int i = 0; i < 3; ++i) xn[i] = x[i] / lx;
    const double d = y[0] * xn[0] + y[1] * xn[1] + y[2] * xn[2];
    for (int i = 0; i < 3; ++i) yn[i] = y[i] - d * xn[i];
    const double ly = std::sqrt(yn[0] * yn[0] + yn[1] * yn[1] + yn[2] * yn[2]);
    if (!(ly > lx * 1e-12)) return false;
    for (int i = 0; i < 3; ++i) yn[i] /= ly;
    return true;
}

double conformalScale(const vngeom::Transform& t, const std::string& classId)
{
    if (!t.isConformal())
        throw vnbase::Exception("records", __LINE__, "Unsupported_operation_on_this_type_of_object",
                                classId + " takes conformal maps only");
    // A conformal map stretches all directions equally, so the length of one transformed unit
    // vector is the scale.
    vnvec::DVec3 e(1, 0, 0);
    t.transformVector(e);
    return e.norm();
}

std::shared_ptr<vnbase::Serializable> createEmpty(const std::string& classId)
{
    vnboost::any none;
    if (std::shared_ptr<vnbase::Serializable> m = TolvexSerialFactory().create(classId, none)) return m;
    // The exception is turned into null so that callers can test for an unknown class.
    try {
        return vnbase::Serializable::createEmpty(classId);
    } catch (const vnbase::Exception&) {
        return nullptr;
    }
}

void writeManifold(OSerialStream& out, const vnbase::Serializable& m, vnbase::Prop& noOptions)
{
    m.serialize(out, noOptions);
}

void writeManifold(OSerialStream& out, const vnbase::Serializable& m)
{
    vnbase::Prop noOptions;
    writeManifold(out, m, noOptions);
}

namespace {

thread_local int readDepth = 0;

// Counts the objects being read inside one another on this thread.
class DepthGuard {
public:
    DepthGuard()
    {
        // Checked before counting: a constructor that throws never runs its destructor, so the
        // count stays balanced. 32 nested objects pass and the next one throws.
        if (readDepth >= 32)
            throw vnbase::Exception("records", __LINE__, "Internal_geometry_error", "Manifolds nested too deeply");
        ++readDepth;
    }
    ~DepthGuard() { --readDepth; }
    // A copied guard would lower the count twice.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

std::shared_ptr<vnbase::Serializable> readObject(ISerialStream& in)
{
    // Held until the function returns or throws, so objects read inside deserializeRaw through
    // this function count as deeper levels.
    const DepthGuard guard;
    std::string id;
    in >> id;
    std::shared_ptr<vnbase::Serializable> m = createEmpty(id);
    if (!m) throw vnbase::Exception("records", __LINE__, "Internal_geometry_error", "Unknown manifold class " + id);
    m->deserializeRaw(in);
    return m;
}

std::shared_ptr<vnbase::Serializable> copyObject(const vnbase::Serializable& m)
{
    // Tested first because readObject would throw for a class that cannot be created, where this
    // function returns null.
    if (!createEmpty(m.getClassID())) return nullptr;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    writeManifold(out, m);
    ISerialBinaryMemoryStream in(bytes);
    return readObject(in);
}

}  // namespace tqtolvexgeom::records
