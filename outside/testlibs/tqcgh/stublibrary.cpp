// The exports of the constraint-geometry handler stub.
#include "stublog.h"
#include "stubrecord.h"
#include "stubsketch.h"
#include "tqdrawedit/draweditmanager.h"
#include "tqdrawedit/idraweditmanagerfactory.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

class StubFactory : public IDrawEditManagerFactory {
public:
    std::unique_ptr<DrawEditManagerImpl> createDrawEditManagerImpl(DrawEditManager& manager) override
    {
        return std::make_unique<StubImpl>(manager);
    }
};

class StubRecordFactory : public vnutil::IDrawEditManagerUpdateDataFactory {
public:
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> create() override { return std::make_shared<StubRecord>(); }
};

std::atomic<int> initCount{0};
std::mutex factoryLock;
std::shared_ptr<IDrawEditManagerFactory> factory;
std::shared_ptr<vnutil::IDrawEditManagerUpdateDataFactory> recordFactory;

std::string logCopy;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void initLibrary()
{
    ++initCount;
    const std::lock_guard guard(factoryLock);
    factory = std::make_shared<StubFactory>();
    recordFactory = std::make_shared<StubRecordFactory>();
    DrawEditManager::registerCGFactory(factory);
    vnutil::DrawEditManagerUpdateData::registerCGFactory(recordFactory);
}

__attribute__((visibility("default"))) int tqcgh_initCount() { return initCount; }

__attribute__((visibility("default"))) void tqcgh_dropFactory()
{
    const std::lock_guard guard(factoryLock);
    factory.reset();
}

// Valid until the next call.
__attribute__((visibility("default"))) const char* tqcgh_log()
{
    logCopy = stubLogText();
    return logCopy.c_str();
}

__attribute__((visibility("default"))) void tqcgh_clearLog() { stubClearLog(); }
}
