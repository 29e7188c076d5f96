#pragma once

#include "tqmesh/export.h"

#include <memory>
#include <string>

// An element type of the mesh library's fixed table, in its order: "vtx", "edg", "tri", "quad",
// "tet", "pyr", "prism", "hex"; all of order 1, so nodes are vertices.
class TQMESH_API BMType {
public:
    // The type of that name, recorded as BMType::make("name"); another name fails with
    // "Internal_mesh_error".
    static std::shared_ptr<BMType> make(const std::string& name);

    // The position of the name in the table, -1 for another name; nothing is recorded.
    static int find(const std::string& name);
    static constexpr int tableSize = 8;

    explicit BMType(int position);

    int position() const { return position_; }
    const std::string& name() const;
    int numVertices() const;
    int eDim() const;
    bool isSimplex() const;
    bool isBlock() const;
    bool isPrism() const;

private:
    int position_;
};
