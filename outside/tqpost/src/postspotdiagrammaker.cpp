// Spot-diagram makers, recorded, with canned annotation tables.
#include "tqpost/postspotdiagrammaker.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqpost/postdata.h"

#include <string>
#include <utility>

namespace {

// The canned table of op, recorded first with the maker and the arguments.
template <typename... Args>
PostSpotDiagramMaker::Table spotAnnotation(const std::string& op, const PostSpotDiagramMaker* maker, const Args&... args)
{
    tqstub::record(op, maker, args...);
    return tqstub::cannedRows<double>(op);
}

}  // namespace

PostSpotDiagramMaker::PostSpotDiagramMaker(std::shared_ptr<PostData> data, std::vector<int> fields, int n, int m, double w,
                                           double x, double y, double z, bool f, bool g)
    : fields_(std::move(fields))
{
    tqstub::record("PostSpotDiagramMaker::PostSpotDiagramMaker", data, fields_, n, m, w, x, y, z, f, g);
}

PostSpotDiagramMaker::PostSpotDiagramMaker(std::shared_ptr<PostData> data, double w, double x, double y, double z, bool f,
                                           bool g)
{
    tqstub::record("PostSpotDiagramMaker::PostSpotDiagramMaker", data, w, x, y, z, f, g);
}

PostSpotDiagramMaker::Table PostSpotDiagramMaker::getAnnotationAverage(std::vector<int> fields, int n)
{
    return spotAnnotation("PostSpotDiagramMaker::getAnnotationAverage", this, fields, n);
}

PostSpotDiagramMaker::Table PostSpotDiagramMaker::getAnnotationMinMax(int n, int m)
{
    return spotAnnotation("PostSpotDiagramMaker::getAnnotationMinMax", this, n, m);
}

PostSpotDiagramMaker::Table PostSpotDiagramMaker::getAnnotationSpotSizeRMS(int n)
{
    return spotAnnotation("PostSpotDiagramMaker::getAnnotationSpotSizeRMS", this, n);
}

PostSpotDiagramMaker::Table PostSpotDiagramMaker::getAnnotationSpotSizeMax(int n)
{
    return spotAnnotation("PostSpotDiagramMaker::getAnnotationSpotSizeMax", this, n);
}

PostSpotDiagramMaker::Table PostSpotDiagramMaker::getAnnotationLocalCoords(int n)
{
    return spotAnnotation("PostSpotDiagramMaker::getAnnotationLocalCoords", this, n);
}

void PostSpotDiagramMaker::updatePostDataCoords(std::shared_ptr<PostData> data)
{
    tqstub::record("PostSpotDiagramMaker::updatePostDataCoords", this, data);
}
