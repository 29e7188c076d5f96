#pragma once

#include "tqpost/export.h"

#include <memory>
#include <string>
#include <vector>

class PostData;
namespace vnbase {
class Prop;
}

// Export of data sets to a file. Records one line "PostDataIO::op(arguments...)" and writes
// nothing.
class TQPOST_API PostDataIO {
public:
    static void exportData(const std::vector<std::shared_ptr<PostData>>& sets, const std::wstring& file, vnbase::Prop& options);
};
