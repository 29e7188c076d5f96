#include "tqmesh/mesherrorlog.h"

#include "stubkit/recorder.h"

#include <cstddef>
#include <string>

namespace {

std::size_t listIndex(int i) { return static_cast<std::size_t>(i); }

}  // namespace

namespace vnmesh {

int MeshErrorLog::errorDepth(int e) const
{
    tqstub::record("vnmesh::MeshErrorLog::errorDepth", this, e);
    return errors.at(listIndex(e)).getDepth();
}

std::string MeshErrorLog::getErrorMessage(int e, int l) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorMessage", this, e, l);
    return errors.at(listIndex(e)).getMessages().at(listIndex(l));
}

std::string MeshErrorLog::getErrorDetail(int e, int l) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorDetail", this, e, l);
    return errors.at(listIndex(e)).getDetails().at(listIndex(l));
}

std::string MeshErrorLog::getErrorFile(int e, int l) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorFile", this, e, l);
    return errors.at(listIndex(e)).getFiles().at(listIndex(l));
}

std::string MeshErrorLog::getErrorLine(int e, int l) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorLine", this, e, l);
    return errors.at(listIndex(e)).getLines().at(listIndex(l));
}

int MeshErrorLog::nErrorParams(int e, int l) const
{
    tqstub::record("vnmesh::MeshErrorLog::nErrorParams", this, e, l);
    return static_cast<int>(errors.at(listIndex(e)).getParams().at(listIndex(l)).size());
}

std::string MeshErrorLog::getErrorParamFirst(int e, int l, int p) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorParamFirst", this, e, l, p);
    return errors.at(listIndex(e)).getParams().at(listIndex(l)).at(listIndex(p)).first;
}

std::string MeshErrorLog::getErrorParamSecond(int e, int l, int p) const
{
    tqstub::record("vnmesh::MeshErrorLog::getErrorParamSecond", this, e, l, p);
    return errors.at(listIndex(e)).getParams().at(listIndex(l)).at(listIndex(p)).second;
}

}  // namespace vnmesh
