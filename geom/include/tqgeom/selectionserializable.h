#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/serializable.h"

#include <string>
#include <vector>

// A labelled list of entity numbers of one dimension of the geometry or mesh with the given
// tag; numbers in any order, duplicates allowed. Failures carry the source name
// "selectionserializable".
class TQGEOM_API SelectionSerializable : public vnbase::Serializable {
public:
    SelectionSerializable();
    SelectionSerializable(std::string label, std::string tag, int dim, const std::vector<int>& entities);
    SelectionSerializable(const SelectionSerializable& other);
    ~SelectionSerializable() override;

    std::string getLabel() const { return label; }
    std::string getTag() const { return tag; }
    int getDim() const { return dim; }
    const std::vector<int>& getEntities() const { return entities; }
    void setEntities(const std::vector<int>& e);
    // Every occurrence of the non-negative numbers of r; the rest keep their order and numbers.
    void removeEntities(const std::vector<int>& r);

    std::string getClassID() const override;
    // "Selection".
    static std::string getStaticClassID();
    static bool isStaticClassID(const std::string& id);

    // Version 0, label, tag, dim, the count, then the numbers, each value with its comment.
    void serializeRaw(OSerialStream& s, vnbase::Prop& opts) const override;
    // A version other than 0 is "Incompatible_native_file_version" with nothing changed; a
    // negative count is "Internal_geometry_error".
    void deserializeRaw(ISerialStream& s) override;

private:
    std::string label;
    std::string tag;
    int dim;
    std::vector<int> entities;
};
