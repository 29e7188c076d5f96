#include "tqutil/initializeutil.h"

#include "tqutil/filehandler.h"
#include "tqutil/prop.h"
#include "tqutil/recordfactory.h"
#include "tqutil/stringchecks.h"
#include "tqutil/utilserialfactory.h"

namespace vnutil {

namespace {

// Start-up runs on one thread before any other uses the registries.
bool initialized = false;

vnbase::Check* onOffCheck() { return new vnbase::ChkStringToIndex("on", 2, "off", "Off", "on", "On"); }

}  // namespace

void initializeUtil()
{
    if (initialized) return;
    initialized = true;
    vnbase::Prop::setCheckGlobal("report", onOffCheck());
    vnbase::Prop::setCheckGlobal("simplify", onOffCheck());
    std::shared_ptr<vnbase::SerialFactory> serialFactory = std::make_shared<UtilSerialFactory>();
    vnbase::Serializable::addFactory(serialFactory);
    std::shared_ptr<vnbase::RecordFactory> recordFactory = std::make_shared<vnbase::RecordFactory>();
    vnbase::FileHandler::setFactory(recordFactory);
}

}  // namespace vnutil
