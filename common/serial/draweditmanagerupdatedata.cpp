#include "tqutil/draweditmanagerupdatedata.h"

#include "tqutil/cleardemupdatedata.h"
#include "tqutil/exception.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqutil/serialstream.h"

namespace vnutil {

namespace {

constexpr int RECORD_VERSION = 0;

std::shared_ptr<DrawEditManagerUpdateData> createCGRecord()
{
    if (!DrawEditManagerUpdateData::loadCGHLibrary)
        throw vnbase::Exception(__FILE__, __LINE__, "Internal_geometry_error", "missing CGH library loader");
    DrawEditManagerUpdateData::loadCGHLibrary();
    const std::shared_ptr<IDrawEditManagerUpdateDataFactory> factory = DrawEditManagerUpdateData::cgFactory.lock();
    if (!factory) throw vnbase::Exception(__FILE__, __LINE__, "Internal_geometry_error", "missing CG factory");
    return factory->create();
}

std::shared_ptr<DrawEditManagerUpdateData> createRecord(const std::string& classId)
{
    if (classId == DrawEditManagerUpdateData::CG_CLASS_ID) return createCGRecord();
    if (classId == "FreeDEMUpdateData") return std::make_shared<FreeDEMUpdateData>(-1);
    if (classId == "SelectionDEMUpdateData") return std::make_shared<SelectionDEMUpdateData>();
    if (classId == "ClearDEMUpdateData") return std::make_shared<ClearDEMUpdateData>();
    throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure");
}

}  // namespace

void (*DrawEditManagerUpdateData::loadCGHLibrary)() = nullptr;
std::weak_ptr<IDrawEditManagerUpdateDataFactory> DrawEditManagerUpdateData::cgFactory;

IDrawEditManagerUpdateDataFactory::~IDrawEditManagerUpdateDataFactory() = default;

DrawEditManagerUpdateData::DrawEditManagerUpdateData(int revision, int kind) : revision(revision), kind(kind) {}

void DrawEditManagerUpdateData::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << RECORD_VERSION << revision << kind;
}

void DrawEditManagerUpdateData::deserializeRaw(ISerialStream& in)
{
    int version = 0;
    in >> version;
    if (version != RECORD_VERSION) throw vnbase::Exception(__FILE__, __LINE__, "Incompatible_native_file_version");
    in >> revision >> kind;
}

int DrawEditManagerUpdateData::getNumConstraintsToCreate() const { return 0; }

int DrawEditManagerUpdateData::getConstraintType(int) const { return 0; }

std::shared_ptr<DrawEditManagerUpdateData> DrawEditManagerUpdateData::deserializePolymorphic(ISerialStream& in)
{
    std::string classId;
    in >> classId;
    std::shared_ptr<DrawEditManagerUpdateData> record = createRecord(classId);
    record->deserializeRaw(in);
    return record;
}

void DrawEditManagerUpdateData::registerCGFactory(const std::shared_ptr<IDrawEditManagerUpdateDataFactory>& factory)
{
    cgFactory = factory;
}

}  // namespace vnutil
