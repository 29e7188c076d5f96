// The export of data sets, recorded.
#include "tqpost/postdataio.h"

#include "stubkit/recorder.h"
#include "tqpost/postdata.h"
#include "tqutil/prop.h"

void PostDataIO::exportData(const std::vector<std::shared_ptr<PostData>>& sets, const std::wstring& file, vnbase::Prop& options)
{
    tqstub::record("PostDataIO::exportData", sets, file, &options);
}
