#pragma once

#include "tqmesh/export.h"

#include <string>
#include <variant>
#include <vector>

namespace vnmesh {

// One card of a NASTRAN bulk-data file that is not part of the model: its name, its id, its
// typed fields and, for a property card, the elements of the model that it selects. Every
// operation records "vnmesh::NastranEntry::op(#entry, arguments...)" before it answers; an index
// outside the properties, or a property of another type, fails with "Internal_mesh_error".
class TQMESH_API NastranEntry {
public:
    using Value = std::variant<int, double, std::string>;

    // Tag "", id 0, dimension -1, no entities, no properties, model tag "".
    NastranEntry();
    // The card of that name and id whose fields from the third on are given as written; each is
    // an int when it reads as one, else a double when it reads as one (also as "2.1+5"), else
    // the string.
    NastranEntry(std::string tag, int id, const std::vector<std::string>& fields);
    virtual ~NastranEntry();

    // The selection: elements of dimension dim by their 0-based indices among the model's
    // elements of that dimension.
    void select(int dim, std::vector<int> entities);

    const std::string& getTag() const;
    int getId() const;
    // -1 without selection.
    int getDim() const;
    int getNumEntities() const;
    const std::vector<int>& getEntities() const;
    int getNumProperties() const;
    // "F" and the field number, i + 3.
    std::string getPropertyTag(int i) const;
    // The field as written.
    const std::string& getStrProperty(int i) const;
    int getIntProperty(int i) const;
    // An int or double property.
    double getDblProperty(int i) const;
    // A number as a list of one, a string as an empty list.
    std::vector<double> getDblArrProperty(int i) const;
    // Adds v to every entity.
    void updateEntities(int v);
    const std::string& getModelTag() const;
    void setModelTag(std::string tag);

private:
    const Value& valueAt(int i) const;

    std::string tag_;
    int id_ = 0;
    int dim_ = -1;
    std::vector<int> entities_;
    std::vector<std::string> fields_;
    std::vector<Value> values_;
    std::string modelTag_;
};

// The value a NASTRAN field reads as: an int, else a double (the exponent also written without
// "E" after the mantissa's digits, "2.1+5"), else the string itself.
TQMESH_API NastranEntry::Value nastranValue(const std::string& field);

}  // namespace vnmesh
