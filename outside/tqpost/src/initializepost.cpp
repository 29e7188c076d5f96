#include "tqpost/initializepost.h"

#include "tqpost/postdata.h"

#include "stubkit/recorder.h"
#include "tqutil/serializable.h"

#include <memory>
#include <mutex>

namespace {

// Makes the library's persistent objects by class id: an empty data set for "PostData".
class PostSerialFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any&) override
    {
        if (classId != "PostData") return nullptr;
        return std::make_shared<PostData>(0, 0);
    }
};

}  // namespace

void vnpost::initializePost()
{
    tqstub::record("vnpost::initializePost");
    static std::once_flag once;
    std::call_once(once, [] {
        std::shared_ptr<vnbase::SerialFactory> factory = std::make_shared<PostSerialFactory>();
        vnbase::Serializable::addFactory(factory);
    });
}
