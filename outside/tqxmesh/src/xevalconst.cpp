/*
 * Records what is done to an XEvalConst and counts its changes, without evaluating any expression.
 * Each mutator notes the call first and then calls changed, so an armed failure leaves the
 * revision as it was. getRevision reports that count unless a canned number replaces it.
 */
#include "tqxmesh/xevalconst.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqutil/prop.h"

#include <utility>

using tqxmesh::detail::note;

XEvalConst::XEvalConst(std::shared_ptr<Xmesh> model, std::shared_ptr<XEvalConst> parent, const std::string& name)
    : model_(std::move(model)), parent_(std::move(parent)), name_(name)
{
    // The members are recorded because the parameters model and parent were moved from and are
    // empty by now.
    note("XEvalConst::XEvalConst", this, model_, parent_, name_);
}

XEvalConst::~XEvalConst()
{
    try {
        tqxmesh::noteGuard();
        tqstub::record("XEvalConst::~XEvalConst", static_cast<const XEvalConst*>(this));
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

void XEvalConst::constEval(const std::string& expression, std::shared_ptr<vnbase::Prop> first,
                           std::shared_ptr<vnbase::Prop> second)
{
    // Evaluation does not call changed, so the revision stays the same.
    note("XEvalConst::constEval", this, expression, first, second);
}

void XEvalConst::removeParameter(const std::string& name)
{
    note("XEvalConst::removeParameter", this, name);
    changed();
}

void XEvalConst::addFunctions(const std::vector<std::string>& names, const std::vector<std::string>& bodies)
{
    note("XEvalConst::addFunctions", this, names, bodies);
    changed();
}

void XEvalConst::removeFunctions(const std::vector<std::string>& names)
{
    note("XEvalConst::removeFunctions", this, names);
    changed();
}

void XEvalConst::addErrorFunction(const std::string& name, const std::string& body)
{
    note("XEvalConst::addErrorFunction", this, name, body);
    changed();
}

void XEvalConst::addParameter(const std::string& name, const std::string& expression,
                              std::vector<std::vector<std::string>>& table)
{
    note("XEvalConst::addParameter", this, name, expression, table);
    // By default one row {name, expression} is appended to the caller's table; the canned result
    // "empty" suppresses the row. The revision goes up in both cases.
    if (tqstub::result("XEvalConst::addParameter") != "empty") table.push_back({name, expression});
    changed();
}

std::int64_t XEvalConst::getRevision() const
{
    note("XEvalConst::getRevision", this);
    return tqstub::cannedNumber<std::int64_t>("XEvalConst::getRevision", revision_.load());
}

// The increment is atomic, so changes made on several threads at once are all counted.
void XEvalConst::changed() { ++revision_; }
