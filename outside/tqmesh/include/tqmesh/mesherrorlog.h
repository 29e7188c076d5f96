#pragma once

#include "tqmesh/export.h"
#include "tqutil/exception.h"

#include <string>
#include <vector>

namespace vnmesh {

// What went wrong during a mesh operation: the errors, each a vnbase::Exception, and the
// warnings, each a stack of levels. The mesh library stores a log in a property set under
// "meshlog". The error operations read error e as its exception (level l, parameter pair p of
// that level), record one line "vnmesh::MeshErrorLog::op(#log, indices...)" first, and throw
// std::out_of_range for an index outside the lists.
class TQMESH_API MeshErrorLog {
public:
    struct WarningLevel {
        int dim;
        int entity;
        std::string tag;
        std::string message;
    };

    int errorDepth(int e) const;
    std::string getErrorMessage(int e, int l) const;
    std::string getErrorDetail(int e, int l) const;
    std::string getErrorFile(int e, int l) const;
    // The level's line, as its text.
    std::string getErrorLine(int e, int l) const;
    int nErrorParams(int e, int l) const;
    std::string getErrorParamFirst(int e, int l, int p) const;
    std::string getErrorParamSecond(int e, int l, int p) const;

    std::vector<vnbase::Exception> errors;
    std::vector<std::vector<WarningLevel>> warnings;
};

}  // namespace vnmesh
