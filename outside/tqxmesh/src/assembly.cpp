#include "tqxmesh/tempdbshandle.h"
#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqarray/array.h"
#include "tqarray/sparse.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using tqstub::cannedList;
using tqstub::cannedNumber;
using tqxmesh::detail::begin;
using tqxmesh::detail::heldState;

namespace {

// The canned "m,n" of op makes the matrix an empty m by n one; no canned list leaves it.
void cannedShape(const std::string& op, Sparse& matrix)
{
    if (!tqstub::result(op)) return;
    const std::vector<std::uint64_t> shape = cannedList<std::uint64_t>(op);
    if (shape.size() != 2) throw std::invalid_argument("canned result of " + op + " is no shape");
    matrix.zeros(shape[0], shape[1]);
}

}  // namespace

TempDbsHandle::TempDbsHandle(Xmesh& xmesh)
{
    tqxmesh::noteGuard();
    tqstub::record("TempDbsHandle::TempDbsHandle", static_cast<const void*>(this), static_cast<const void*>(&xmesh));
}

TempDbsHandle::~TempDbsHandle()
{
    try {
        tqstub::record("TempDbsHandle::~TempDbsHandle", static_cast<const void*>(this));
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

void Xmesh::assemInitCheck(vnbase::Prop& options)
{
    tqxmesh::detail::note("Xmesh::assemInitCheck", &options);
    options.check("assemtol", true);
}

void Xmesh::assemInit(const vnbase::Prop& options, Solution& solution)
{
    begin("Xmesh::assemInit", this, lockDepth_.load(), &options, heldState(options, "assemtol"), &solution);
}

void Xmesh::xMapSolJac(vnutil::RunInfo& run, const vnbase::Prop& options, const Xmesh& other, Sparse& matrix)
{
    begin("Xmesh::xMapSolJac", this, lockDepth_.load(), run.isActive(), &options, heldState(options, "assemtol"),
          heldState(options, "mcase"), heldState(options, "mcasesrc"), &other, other.lockDepth_.load());
    cannedShape("Xmesh::xMapSolJac", matrix);
}

void Xmesh::xSORVecMatrix(const vnbase::Prop& options, Sparse& matrix, std::shared_ptr<Array<int, 1>>& indices)
{
    begin("Xmesh::xSORVecMatrix", this, lockDepth_.load(), &options, heldState(options, "assemtol"),
          heldState(options, "mcase"), static_cast<bool>(indices));
    cannedShape("Xmesh::xSORVecMatrix", matrix);
    if (!tqstub::result("Xmesh::xSORVecMatrix.colind")) return;
    const std::vector<int> values = cannedList<int>("Xmesh::xSORVecMatrix.colind");
    indices = std::make_shared<Array<int, 1>>(values.size());
    std::copy(values.begin(), values.end(), indices->data());
}

int Xmesh::getNDofs(int number, bool all) const
{
    begin("Xmesh::getNDofs", this, number, all);
    return cannedNumber<int>("Xmesh::getNDofs", 0);
}

int Xmesh::getNStateDofs(int number) const
{
    tqxmesh::ExclusiveUse exclusive;
    begin("Xmesh::getNStateDofs", this, number);
    return cannedNumber<int>("Xmesh::getNStateDofs", 0);
}

const std::vector<int>& Xmesh::getNGdof() const
{
    begin("Xmesh::getNGdof", this);
    return ngdof_;
}

int Xmesh::getNExplEvents() const
{
    begin("Xmesh::getNExplEvents", this);
    return cannedNumber<int>("Xmesh::getNExplEvents", 0);
}

int Xmesh::getNImplEvents() const
{
    begin("Xmesh::getNImplEvents", this);
    return cannedNumber<int>("Xmesh::getNImplEvents", 0);
}

void Xmesh::setNGdof(std::vector<int> counts) { ngdof_ = std::move(counts); }
