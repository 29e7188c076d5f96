/*
 * Records post-processing calls made on an Xmesh or a PostInterp and computes no post data of its
 * own. Xmesh operations mostly go through begin, which notes the guard, records the arguments and
 * runs an armed callback; PostInterp methods and decomposeEdgesToChains use note, which makes no
 * callback. Either call can throw when a failure is armed, so it stands first and a failing
 * operation leaves outputs and progress message untouched. Results come from canned values or from
 * simple fallbacks. A PostInterp made by createPostInterp shares ownership of its Xmesh and reads
 * the lock depth from it.
 */
#include "tqxmesh/postinterp.h"
#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqarray/array.h"
#include "tqutil/runinfo.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using tqstub::cannedList;
using tqstub::cannedNumber;
using tqxmesh::detail::begin;

namespace {

// Vector k of postMinMax becomes the canned list of "Xmesh::postMinMax.k", if there is one.
void cannedMinMaxVector(int k, std::vector<double>& values)
{
    // For k = 2 the name is "Xmesh::postMinMax.2". Without a result under that name the vector
    // keeps what the caller passed in; it is not cleared.
    const std::string op = "Xmesh::postMinMax." + std::to_string(k);
    if (tqstub::result(op)) values = cannedList<double>(op);
}

// The elements of the matrix in storage order.
std::vector<double> storedElements(const Array<double, 2>& points)
{
    // The copy lets the record show the values and not an address. No rows or columns are
    // rearranged, so the order is that of the array's own layout.
    return std::vector<double>(points.data(), points.data() + points.numel());
}

}  // namespace

void Xmesh::postEval(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& props,
                     std::shared_ptr<PostData> data, vnutil::RunInfo& run)
{
    // &props records the address of the caller's pointer variable, not of the Prop. The use count
    // includes the by-value parameter data itself: a caller that keeps its own copy gives at least
    // 2, while one that moved in a sole owner gives 1.
    begin("Xmesh::postEval", this, lockDepth_.load(), names, &props, data, data.use_count(), &run);
    run.setProgressMessage("Xmesh::postEval");
}

void Xmesh::postCoord(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second)
{
    begin("Xmesh::postCoord", this, lockDepth_.load(), &first, &second);
}

void Xmesh::postParticlePlot(std::shared_ptr<vnbase::Prop>& props, std::shared_ptr<PostData> data, vnutil::RunInfo& run)
{
    begin("Xmesh::postParticlePlot", this, lockDepth_.load(), &props, data, data.use_count(), &run);
    run.setProgressMessage("Xmesh::postParticlePlot");
}

void Xmesh::postMinMax(const std::vector<std::string>& first, const std::vector<std::string>& second,
                       std::shared_ptr<vnbase::Prop>& props, std::vector<double>& minima, std::vector<double>& maxima,
                       std::vector<double>& third, vnutil::RunInfo& run)
{
    // The three vectors are recorded before they are replaced below, so the record shows their
    // incoming contents.
    begin("Xmesh::postMinMax", this, lockDepth_.load(), first, second, &props, minima, maxima, third, &run);
    run.setProgressMessage("Xmesh::postMinMax");
    // Each suffix is looked up separately, so a test can set the maxima through ".2" and leave the
    // other two vectors alone.
    cannedMinMaxVector(1, minima);
    cannedMinMaxVector(2, maxima);
    cannedMinMaxVector(3, third);
}

void Xmesh::postInt(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                    std::shared_ptr<vnbase::Prop>& second, vnutil::RunInfo& run)
{
    begin("Xmesh::postInt", this, lockDepth_.load(), names, &first, &second, &run);
    run.setProgressMessage("Xmesh::postInt");
}

void Xmesh::postSum(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                    std::shared_ptr<vnbase::Prop>& second, vnutil::RunInfo& run)
{
    begin("Xmesh::postSum", this, lockDepth_.load(), names, &first, &second, &run);
    run.setProgressMessage("Xmesh::postSum");
}

int Xmesh::createTempDatabase()
{
    begin("Xmesh::createTempDatabase", this);
    // The 1 is the fallback handed to cannedNumber, used when no canned number is set for this
    // operation.
    return cannedNumber<int>("Xmesh::createTempDatabase", 1);
}

void Xmesh::disposeTempDatabase(int number) { begin("Xmesh::disposeTempDatabase", this, number); }

void Xmesh::xSetConst(const std::string& name, const std::string& value, int number)
{
    begin("Xmesh::xSetConst", this, name, value, number);
}

void Xmesh::createSplineApproximation(vnbase::Prop& first, vnbase::Prop& second)
{
    begin("Xmesh::createSplineApproximation", this, lockDepth_.load(), &first, &second);
}

void Xmesh::decomposeEdgesToChains(std::vector<std::pair<int, int>>& pairs, std::vector<int>& scratch,
                                   const std::vector<int>& first, const std::vector<int>& second, bool flag)
{
    // No model and no lock depth go into this record, and no armed callback is made. Of pairs and
    // scratch just the sizes on entry are recorded.
    tqxmesh::detail::note("Xmesh::decomposeEdgesToChains", pairs.size(), scratch.size(), first, second, flag);
    // The shorter list sets the number of pairs: {1, 2, 3} and {4, 5} append (1,4) and (2,5), and
    // the 3 is dropped. Pairs already in the vector stay in front; scratch and flag affect nothing
    // but the record.
    const std::size_t n = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < n; ++i) pairs.emplace_back(first[i], second[i]);
}

std::shared_ptr<PostInterp> Xmesh::createPostInterp(std::shared_ptr<vnbase::Prop>& props, const Array<double, 2>& points)
{
    // Both dimensions are recorded beside the flat elements, since a 2 x 3 and a 3 x 2 matrix can
    // hold the same six values.
    begin("Xmesh::createPostInterp", this, lockDepth_.load(), &props, points.dims()[0], points.dims()[1],
          storedElements(points));
    // shared_from_this needs this Xmesh to be owned by a shared_ptr already; on a plain stack
    // object it throws std::bad_weak_ptr. The result keeps the model alive.
    return std::make_shared<PostInterp>(shared_from_this());
}

// Building model_ throws std::invalid_argument for a null pointer, which is why lockDepth can
// dereference the model without a check.
PostInterp::PostInterp(std::shared_ptr<Xmesh> xmesh) : model_(std::move(xmesh)) {}

PostInterp::~PostInterp() = default;

// Read afresh at each call, so the evaluation records show whether the caller held an XmeshLock at
// that moment.
int PostInterp::lockDepth() const { return model_.getXmesh()->lockDepth_.load(); }

void PostInterp::setPoints(const PostData& data, int first, int second)
{
    tqxmesh::detail::note("PostInterp::setPoints", this, &data, first, second);
}

void PostInterp::setVar(const std::string& name, const PostData& data)
{
    tqxmesh::detail::note("PostInterp::setVar", this, name, &data);
}

void PostInterp::setCancel(int* cancel)
{
    // The pointer is recorded but not kept, so eval does not look at it.
    tqxmesh::detail::note("PostInterp::setCancel", this, cancel);
}

void PostInterp::eval(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& props, FullSol& solution,
                      PostData& data, vnutil::RunInfo& run)
{
    tqxmesh::detail::note("PostInterp::eval", this, lockDepth(), names, &props, &solution, &data, &run);
    run.setProgressMessage("PostInterp::eval");
}

void PostInterp::evalJac(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                         std::shared_ptr<vnbase::Prop>& second)
{
    tqxmesh::detail::note("PostInterp::evalJac", this, lockDepth(), names, &first, &second);
}

void PostInterp::evalJac2(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                          std::shared_ptr<vnbase::Prop>& second)
{
    tqxmesh::detail::note("PostInterp::evalJac2", this, lockDepth(), names, &first, &second);
}

const XModel& PostInterp::getModel() const { return model_; }
