#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using tqstub::cannedNumber;
using tqxmesh::detail::begin;
using tqxmesh::detail::heldState;

namespace {

// Appends specs to list; the positions they take.
std::vector<int> append(std::vector<std::string>& list, const std::vector<std::string>& specs)
{
    std::vector<int> positions(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) positions[i] = static_cast<int>(list.size() + i);
    list.insert(list.end(), specs.begin(), specs.end());
    return positions;
}

void replace(std::vector<std::string>& list, const std::vector<std::string>& specs, const std::vector<int>& indices)
{
    const bool inside = std::all_of(indices.begin(), indices.end(), [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    });
    if (!inside || specs.size() != indices.size())
        throw vnbase::Exception("tqxmesh", __LINE__, "Internal_error_xmesh_processing");
    for (std::size_t i = 0; i < specs.size(); ++i) list[static_cast<std::size_t>(indices[i])] = specs[i];
}

// The k-th pointer, k from the canned result of op, gets a new set holding "replaced" = k.
void replaceCanned(const std::string& op, std::initializer_list<std::shared_ptr<vnbase::Prop>*> pointers)
{
    const int k = cannedNumber<int>(op, 0);
    if (k < 1 || static_cast<std::size_t>(k) > pointers.size()) return;
    auto fresh = std::make_shared<vnbase::Prop>();
    fresh->setInt("replaced", k);
    *pointers.begin()[k - 1] = std::move(fresh);
}

}  // namespace

std::string tqxmesh::detail::heldState(const vnbase::Prop& props, const std::string& name)
{
    if (!props.got(name)) return "not checked";
    if (props.isInt(name)) return "int " + std::to_string(props.getInt(name));
    std::string text;
    if (props.isDouble(name)) {
        tqstub::detail::put(text, props.getDouble(name));
        return "double " + text;
    }
    if (!props.isVectorInt(name)) return "other";
    tqstub::detail::put(text, props.getVectorInt(name));
    return "ints " + text;
}

std::vector<int> Xmesh::addElems(const std::vector<std::string>& specs)
{
    begin("Xmesh::addElems", this, specs);
    std::lock_guard lock(mutex_);
    return append(elemSpecs_, specs);
}

std::vector<int> Xmesh::addElemInit(std::vector<std::string>& specs)
{
    begin("Xmesh::addElemInit", this, specs);
    std::lock_guard lock(mutex_);
    return append(elemInitSpecs_, specs);
}

std::vector<int> Xmesh::addElemReinit(const std::vector<std::string>& specs, const std::vector<int>& indices, int kind)
{
    begin("Xmesh::addElemReinit", this, specs, indices, kind);
    std::lock_guard lock(mutex_);
    return append(elemReinitSpecs_, specs);
}

void Xmesh::replaceElems(const std::vector<std::string>& specs, const std::vector<int>& indices)
{
    begin("Xmesh::replaceElems", this, specs, indices);
    std::lock_guard lock(mutex_);
    replace(elemSpecs_, specs, indices);
}

void Xmesh::replaceElemInit(std::vector<std::string>& specs, const std::vector<int>& indices)
{
    begin("Xmesh::replaceElemInit", this, specs, indices);
    std::lock_guard lock(mutex_);
    replace(elemInitSpecs_, specs, indices);
}

const std::vector<std::string>& Xmesh::getElemSpecs() const
{
    begin("Xmesh::getElemSpecs", this);
    return elemSpecs_;
}

const std::vector<std::string>& Xmesh::getElemInitSpecs() const
{
    begin("Xmesh::getElemInitSpecs", this);
    return elemInitSpecs_;
}

void Xmesh::setTimeNames(const std::string& name, const std::vector<std::string>& names)
{
    begin("Xmesh::setTimeNames", this, name, names);
}

void Xmesh::setMCaseTags(const std::vector<std::string>& tags)
{
    begin("Xmesh::setMCaseTags", this, tags);
    std::lock_guard lock(mutex_);
    mcaseTags_ = tags;
}

const std::vector<std::string>& Xmesh::getMCaseTags() const
{
    begin("Xmesh::getMCaseTags", this);
    return mcaseTags_;
}

void Xmesh::setResidMCase(int number, int mcase)
{
    begin("Xmesh::setResidMCase", this, number, mcase);
    std::lock_guard lock(mutex_);
    residMCase_[number] = mcase;
}

int Xmesh::getResidMCase(int number) const
{
    begin("Xmesh::getResidMCase", this, number);
    std::lock_guard lock(mutex_);
    const auto found = residMCase_.find(number);
    return found == residMCase_.end() ? 0 : found->second;
}

int Xmesh::getSolverMCase(const vnbase::Prop& props) const
{
    begin("Xmesh::getSolverMCase", this, &props);
    if (!props.got("mcase") || !props.isVectorInt("mcase")) return 0;
    const std::vector<int> mcase = props.getVectorInt("mcase");
    return mcase.empty() ? 0 : mcase.front();
}

void Xmesh::setFieldNames(const std::vector<std::string>& names)
{
    begin("Xmesh::setFieldNames", this, names);
    std::lock_guard lock(mutex_);
    fieldNames_ = names;
}

const std::vector<std::string>& Xmesh::getFieldNames() const
{
    begin("Xmesh::getFieldNames", this);
    return fieldNames_;
}

void Xmesh::setFieldCompNames(const std::vector<std::vector<std::string>>& names)
{
    begin("Xmesh::setFieldCompNames", this, names);
    std::lock_guard lock(mutex_);
    fieldCompNames_ = names;
}

const std::vector<std::vector<std::string>>& Xmesh::getFieldCompNames() const
{
    begin("Xmesh::getFieldCompNames", this);
    return fieldCompNames_;
}

void Xmesh::setFieldCompNamesInternal(const std::vector<std::vector<std::string>>& names)
{
    begin("Xmesh::setFieldCompNamesInternal", this, names);
    std::lock_guard lock(mutex_);
    fieldCompNamesInternal_ = names;
}

const std::vector<std::vector<std::string>>& Xmesh::getFieldCompNamesInternal() const
{
    begin("Xmesh::getFieldCompNamesInternal", this);
    return fieldCompNamesInternal_;
}

void Xmesh::setSplitComplex(bool split) { begin("Xmesh::setSplitComplex", this, split); }

void Xmesh::setXmeshScopeDot(int number, const std::string& scope)
{
    begin("Xmesh::setXmeshScopeDot", this, number, scope);
}

void Xmesh::setReconstructions(const std::string& reconstructions)
{
    begin("Xmesh::setReconstructions", this, reconstructions);
}

bool Xmesh::isVar(int number, const std::string& name) const
{
    begin("Xmesh::isVar", this, number, name);
    std::lock_guard lock(mutex_);
    return std::find(fieldNames_.begin(), fieldNames_.end(), name) != fieldNames_.end();
}

int Xmesh::varExtend()
{
    begin("Xmesh::varExtend", this);
    return cannedNumber<int>("Xmesh::varExtend", 1);
}

void Xmesh::meshExtend(vnutil::RunInfo& run, vnbase::Prop& props)
{
    begin("Xmesh::meshExtend", this, &run, &props, heldState(props, "blocksize"), heldState(props, "mcase"));
    run.setProgressMessage("Xmesh::meshExtend");
    meshExtended_ = true;
}

bool Xmesh::getMeshExtendOK() const
{
    begin("Xmesh::getMeshExtendOK", this);
    return meshExtended_;
}

void Xmesh::parseLSQFile(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second,
                         std::vector<std::string>& names)
{
    begin("Xmesh::parseLSQFile", this, &first, &second, names);
    replaceCanned("Xmesh::parseLSQFile", {&first, &second});
}

void Xmesh::getLSQtListsAndParams(std::shared_ptr<vnbase::Prop>& first, std::shared_ptr<vnbase::Prop>& second)
{
    begin("Xmesh::getLSQtListsAndParams", this, &first, &second);
    replaceCanned("Xmesh::getLSQtListsAndParams", {&first, &second});
}

void Xmesh::setGlobalPnamesAndValues(std::shared_ptr<vnbase::Prop>& values)
{
    begin("Xmesh::setGlobalPnamesAndValues", this, &values);
    replaceCanned("Xmesh::setGlobalPnamesAndValues", {&values});
}
