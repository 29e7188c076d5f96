#include "tqpost/postdata.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "stubkit/rowrecord.h"
#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <utility>

namespace {

constexpr int postRecordVersion = 0;

template <typename T>
std::shared_ptr<T> emptyShared()
{
    return std::make_shared<T>();
}

template <typename Row>
std::int64_t valueCount(const std::vector<Row>& rows)
{
    std::int64_t n = 0;
    for (const auto& row : rows) n += static_cast<std::int64_t>(row.size());
    return n;
}

}  // namespace

PostData::PostData(int a, int b)
    : P(emptyShared<Rows>()),
      T(emptyShared<IntRows>()),
      D(emptyShared<Rows>()),
      grouping(emptyShared<std::vector<int>>()),
      E(emptyShared<Rows>()),
      N(emptyShared<Rows>()),
      elind(emptyShared<std::vector<int>>()),
      a_(a),
      b_(b)
{
    tqstub::record("PostData::PostData", a, b);
}

PostData::PostData(const PostData& other)
    : vnbase::Serializable(other),
      P(other.P),
      T(other.T),
      D(other.D),
      grouping(other.grouping),
      E(other.E),
      N(other.N),
      elind(other.elind),
      parttime(other.parttime),
      partvel(other.partvel),
      partgroup(other.partgroup),
      parthstart(other.parthstart),
      parthmax(other.parthmax),
      parttend(other.parttend),
      partmaxsteps(other.partmaxsteps),
      partstill(other.partstill),
      a_(other.a_),
      b_(other.b_)
{
    tqstub::record("PostData::PostData", &other);
}

PostData::~PostData() = default;

void PostData::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << postRecordVersion << a_ << b_;
    tqstub::writeRows(out, *P);
    tqstub::writeRows(out, *T);
    tqstub::writeRows(out, *D);
    out << *grouping << parttime;
    tqstub::writeRows(out, partvel);
    out << parthstart << parthmax << parttend << partmaxsteps << partstill;
}

void PostData::deserializeRaw(ISerialStream& in)
{
    int version = -1;
    in >> version;
    if (version != postRecordVersion) throw vnbase::Exception("postdata", __LINE__, "Incompatible_native_file_version");
    int a = 0;
    int b = 0;
    in >> a >> b;
    auto p = std::make_shared<Rows>(tqstub::readRows<double>(in));
    auto t = std::make_shared<IntRows>(tqstub::readRows<int>(in));
    auto d = std::make_shared<Rows>(tqstub::readRows<double>(in));
    auto groups = emptyShared<std::vector<int>>();
    std::vector<double> times;
    in >> *groups >> times;
    Rows velocities = tqstub::readRows<double>(in);
    double hstart = 0;
    double hmax = 0;
    double tend = 0;
    int maxsteps = 0;
    std::vector<int> still;
    in >> hstart >> hmax >> tend >> maxsteps >> still;
    a_ = a;
    b_ = b;
    P = std::move(p);
    T = std::move(t);
    D = std::move(d);
    grouping = std::move(groups);
    parttime.swap(times);
    partvel.swap(velocities);
    parthstart = hstart;
    parthmax = hmax;
    parttend = tend;
    partmaxsteps = maxsteps;
    partstill.swap(still);
}

std::string PostData::getClassID() const { return "PostData"; }

int PostData::getNElemsT() const
{
    tqstub::record("PostData::getNElemsT", this);
    return tqstub::cannedNumber("PostData::getNElemsT", T->empty() ? 0 : static_cast<int>(T->front().size()));
}

double PostData::getElemVolume() const
{
    tqstub::record("PostData::getElemVolume", this);
    return tqstub::cannedNumber("PostData::getElemVolume", 0.0);
}

std::string PostData::getDescription() const
{
    tqstub::record("PostData::getDescription", this);
    return tqstub::result("PostData::getDescription")
        .value_or("PostData " + std::to_string(a_) + " " + std::to_string(b_));
}

std::int64_t PostData::getSizeInMemory() const
{
    tqstub::record("PostData::getSizeInMemory", this);
    const std::int64_t bytes = 8 * (valueCount(*P) + valueCount(*D)) + 4 * (valueCount(*T) + static_cast<std::int64_t>(grouping->size()));
    return tqstub::cannedNumber<std::int64_t>("PostData::getSizeInMemory", bytes);
}

void PostData::clear()
{
    tqstub::record("PostData::clear", this);
    P = emptyShared<Rows>();
    T = emptyShared<IntRows>();
    D = emptyShared<Rows>();
    grouping = emptyShared<std::vector<int>>();
    E = emptyShared<Rows>();
    N = emptyShared<Rows>();
    elind = emptyShared<std::vector<int>>();
    parttime.clear();
    partvel.clear();
    partgroup.clear();
    parthstart = 0;
    parthmax = 0;
    parttend = 0;
    partmaxsteps = 0;
    partstill.clear();
}

void PostData::share(const PostData& other)
{
    tqstub::record("PostData::share", this, &other);
    P = other.P;
    T = other.T;
    D = other.D;
    grouping = other.grouping;
    E = other.E;
    N = other.N;
    elind = other.elind;
}

double PostData::maxDataNorm(const Array<int, 1>& indices) const
{
    tqstub::record("PostData::maxDataNorm", this, indices);
    return tqstub::cannedNumber("PostData::maxDataNorm", 0.0);
}

void PostData::getDMinMax(int k, std::vector<double>& out, bool flag) const
{
    out = tqstub::cannedList<double>("PostData::getDMinMax");
    tqstub::record("PostData::getDMinMax", this, k, out, flag);
}

void PostData::getPMinMaxNoNaN(const Array<int, 1>& indices, std::vector<double>& out) const
{
    out = tqstub::cannedList<double>("PostData::getPMinMaxNoNaN");
    tqstub::record("PostData::getPMinMaxNoNaN", this, indices, out);
}

bool PostData::isEqualMesh(const PostData& other, double tol) const
{
    tqstub::record("PostData::isEqualMesh", this, &other, tol);
    return tqstub::cannedBool("PostData::isEqualMesh", false);
}
