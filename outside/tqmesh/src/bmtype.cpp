#include "tqmesh/bmtype.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <array>

namespace {

enum class Shape { simplex, block, prism, other };

struct TypeRow {
    std::string name;
    int vertices;
    int edim;
    Shape shape;
};

const std::array<TypeRow, BMType::tableSize>& table()
{
    static const std::array<TypeRow, BMType::tableSize> rows{{
        {"vtx", 1, 0, Shape::simplex},
        {"edg", 2, 1, Shape::simplex},
        {"tri", 3, 2, Shape::simplex},
        {"quad", 4, 2, Shape::block},
        {"tet", 4, 3, Shape::simplex},
        {"pyr", 5, 3, Shape::other},
        {"prism", 6, 3, Shape::prism},
        {"hex", 8, 3, Shape::block},
    }};
    return rows;
}

const TypeRow& row(int position) { return table()[static_cast<std::size_t>(position)]; }

}  // namespace

std::shared_ptr<BMType> BMType::make(const std::string& name)
{
    tqstub::record("BMType::make", name);
    const int position = find(name);
    if (position < 0) throw vnbase::Exception("bmtype", __LINE__, "Internal_mesh_error", "Unknown element type " + name);
    return std::make_shared<BMType>(position);
}

int BMType::find(const std::string& name)
{
    for (int k = 0; k < tableSize; ++k)
        if (row(k).name == name) return k;
    return -1;
}

BMType::BMType(int position) : position_(position) {}

const std::string& BMType::name() const { return row(position_).name; }
int BMType::numVertices() const { return row(position_).vertices; }
int BMType::eDim() const { return row(position_).edim; }
bool BMType::isSimplex() const { return row(position_).shape == Shape::simplex; }
bool BMType::isBlock() const { return row(position_).shape == Shape::block; }
bool BMType::isPrism() const { return row(position_).shape == Shape::prism; }
