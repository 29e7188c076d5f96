/*
 * Implements the model's general operations as recorded calls over a little real state: tag,
 * version number, provider, warnings and variable errors. Operations call begin before touching
 * that state, so an armed failure leaves it unchanged. mutex_ is taken after begin, because an
 * armed callback reads the provider under the same mutex and then runs Java code. Operations that
 * need sole use hold an ExclusiveUse for their whole length, which lets tests detect overlap.
 */
#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqutil/prop.h"

using tqstub::cannedNumber;
using tqxmesh::detail::begin;
using tqxmesh::ExclusiveUse;

namespace {

// Shared by the whole process and incremented before use, so the first Xmesh gets id 1 and ids are
// not reused after destruction.
std::atomic<std::int64_t> lastInstanceId{0};

}  // namespace

Xmesh::Xmesh() : instanceId_(++lastInstanceId) { begin("Xmesh::Xmesh", this); }

Xmesh::~Xmesh()
{
    try {
        tqxmesh::noteGuard();
        tqstub::record("Xmesh::~Xmesh", static_cast<const Xmesh*>(this));
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

void Xmesh::serializeRaw(OSerialStream&, vnbase::Prop&) const {}

void Xmesh::deserializeRaw(ISerialStream&) {}

std::string Xmesh::getClassID() const { return "Xmesh"; }

int Xmesh::init()
{
    begin("Xmesh::init", this);
    return cannedNumber<int>("Xmesh::init", 0);
}

std::int64_t Xmesh::getInstanceId() const
{
    begin("Xmesh::getInstanceId", this);
    return instanceId_;
}

void Xmesh::setModelTag(const std::string& tag)
{
    begin("Xmesh::setModelTag", this, tag);
    std::lock_guard lock(mutex_);
    modelTag_ = tag;
}

void Xmesh::setDofVersion(int version)
{
    // Created before begin, so the operation counts as running while it records and while an armed
    // callback executes.
    ExclusiveUse exclusive;
    begin("Xmesh::setDofVersion", this, version);
    dofVersion_ = version;
}

int Xmesh::getDofVersion() const
{
    ExclusiveUse exclusive;
    begin("Xmesh::getDofVersion", this);
    return dofVersion_;
}

void Xmesh::restoreState(vnbase::Prop& state) { begin("Xmesh::restoreState", this, &state); }

std::int64_t Xmesh::getSizeInMemory() const
{
    begin("Xmesh::getSizeInMemory", this);
    // The fallback is the size of the object itself; memory held by its strings and vectors is not
    // included.
    return cannedNumber<std::int64_t>("Xmesh::getSizeInMemory", sizeof(Xmesh));
}

bool Xmesh::isLocked() const
{
    begin("Xmesh::isLocked", this);
    // Read after begin, so a callback armed for this operation has finished before the depth is
    // tested.
    return lockDepth_ > 0;
}

void Xmesh::xmeshInfoProps(vnbase::Prop& options, vnbase::Prop& info) const
{
    ExclusiveUse exclusive;
    begin("Xmesh::xmeshInfoProps", this, &options, &info);
    // This one entry is written whatever options holds; options is just recorded by address.
    info.set("ninfo", 1);
}

void Xmesh::printReport(const std::string& fileName) const { begin("Xmesh::printReport", this, fileName); }

void Xmesh::clearMATLABFunctions()
{
    // Recorded without a model, and no armed callback is made, unlike operations that go through
    // begin.
    tqxmesh::noteGuard();
    tqstub::record("Xmesh::clearMATLABFunctions");
}

void Xmesh::setNativeModelEntityProvider(const std::shared_ptr<NativeModelEntityProvider>& provider)
{
    begin("Xmesh::setNativeModelEntityProvider", this, provider);
    std::lock_guard lock(mutex_);
    // Stored after begin, so a callback armed for this very operation goes to the previous
    // provider.
    provider_ = provider;
}

void Xmesh::addFileResource(const std::string& name, const std::wstring& path)
{
    begin("Xmesh::addFileResource", this, name, path);
}

std::vector<std::string> Xmesh::getWarnings(bool all) const
{
    begin("Xmesh::getWarnings", this, all);
    std::lock_guard lock(mutex_);
    // The list is copied while the mutex is held, so a later addWarning does not alter what the
    // caller got. The flag all affects the record and not the selection.
    return warnings_;
}

void Xmesh::clearWarnings(bool all)
{
    begin("Xmesh::clearWarnings", this, all);
    std::lock_guard lock(mutex_);
    warnings_.clear();
}

std::vector<std::string> Xmesh::getVarErrors()
{
    ExclusiveUse exclusive;
    begin("Xmesh::getVarErrors", this);
    std::lock_guard lock(mutex_);
    return varErrors_;
}

void Xmesh::addWarning(const std::string& warning)
{
    // Adding a warning is not recorded, so a test can fill the list without disturbing the calls
    // it checks.
    std::lock_guard lock(mutex_);
    warnings_.push_back(warning);
}

void Xmesh::addVarError(const std::string& error)
{
    std::lock_guard lock(mutex_);
    varErrors_.push_back(error);
}

std::shared_ptr<NativeModelEntityProvider> Xmesh::getNativeModelEntityProvider() const
{
    std::lock_guard lock(mutex_);
    return provider_;
}
