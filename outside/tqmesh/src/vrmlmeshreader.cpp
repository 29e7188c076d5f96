#include "tqmesh/vrmlmeshreader.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

VrmlMeshReader::VrmlMeshReader(const std::wstring& path)
{
    tqstub::record("VrmlMeshReader::VrmlMeshReader", this, path);
    tqmesh::readWholeFile(path, "vrmlmeshreader", __LINE__);
}

void VrmlMeshReader::convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run)
{
    recordConversion("VrmlMeshReader::convertToMeshes", a, b, run);
    throw vnbase::Exception("vrmlmeshreader", __LINE__, "Unsupported_operation_on_this_type_of_object");
}
