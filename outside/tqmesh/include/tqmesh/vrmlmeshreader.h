#pragma once

#include "tqmesh/export.h"
#include "tqmesh/meshimporter.h"

#include <string>

// A VRML file opened for import, whose conversion this library refuses.
class TQMESH_API VrmlMeshReader : public MeshImporter {
public:
    // Records "VrmlMeshReader::VrmlMeshReader(#reader, path)", then opens the file: one that cannot
    // be opened fails with "Cannot_open_file" (the path as detail).
    explicit VrmlMeshReader(const std::wstring& path);

    // Records as the importer says, then fails with "Unsupported_operation_on_this_type_of_object".
    void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) override;
};
