#include "tqmesh/meshimporter.h"

#include "runrecord.h"

#include "tqutil/prop.h"

MeshImporter::~MeshImporter() = default;

void MeshImporter::recordConversion(const char* op, vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) const
{
    tqmesh::recordRun(op, run, this, &a, &b);
}
