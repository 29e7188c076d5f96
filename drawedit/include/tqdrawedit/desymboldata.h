#pragma once

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/desymboldatautil.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class DESymbolPart;
class DrawEditManager;

// A constraint or dimension symbol: a whole object drawn from its ordered parts. Bit 32 of the
// marking makes it unpickable, bit 64 undraggable; both reach the parts through syncPickable.
class TQDRAWEDIT_API DESymbolData : public DEObject {
public:
    ~DESymbolData() override;

    // Creation by class name: desymboldataregistry.cpp.
    // A new symbol of the named class (exact match) with id -1; any other name throws
    // "Incompatible_native_file_version".
    static std::shared_ptr<DESymbolData> create(const std::string& className);

    // The record, box, parts and construction: desymboldata.cpp.
    // The common record: the entity header, then symbolType, valid and modified.
    void serializeRaw(OSerialStream& out) const override;
    // Reads the same items, symbolType included.
    void deserializeRaw(ISerialStream& in) override;
    // The cached box.
    DEBoundingBox getBoundingBox() const override;
    // A copy of every field; the copy shares the parts, whose parent stays this symbol.
    virtual std::shared_ptr<DESymbolData> duplicate() const = 0;
    // Brings parts to the class's fixed count, updates the existing ones in place, creates the
    // missing ones and ends with syncPickable.
    virtual void createParts(const DrawEditManager& manager) = 0;
    // The class name under which the symbol is stored.
    virtual std::string getClassID() const;
    // "<class> id:<id> valid:<0|1>"; subclasses append " label:value" pairs.
    virtual void print(std::ostream& os) const;
    // An unpickable symbol makes every part unpickable and undraggable; an undraggable symbol
    // makes every part undraggable, as an unpickable part is. Never clears a bit.
    virtual void syncPickable();

    // Stores getMarkedBoundingBox(map, 0, 0).
    void computeBoundingBox(const PlaneScreenMap& map);
    // The merged box of the non-null parts that have a bit of requiredFlags (any part when it is
    // 0) and none of excludedFlags; not valid when none gives a valid box.
    DEBoundingBox getMarkedBoundingBox(const PlaneScreenMap& map, int requiredFlags, int excludedFlags) const;

    // A part's index is its id; an entry may be null.
    std::vector<std::shared_ptr<DESymbolPart>> parts;
    DESymbolDataUtil::DESymbolType symbolType;
    bool valid = true;
    bool modified = false;
    DEBoundingBox boundingBox;

protected:
    // Type CgSymbolObject, marking Default.
    DESymbolData(DESymbolDataUtil::DESymbolType symbolType, int id);
    DESymbolData(const DESymbolData&) = default;
    DESymbolData& operator=(const DESymbolData&) = default;
};

// The tagged form: the class name as a byte string, then the record.
TQDRAWEDIT_API OSerialStream& operator<<(OSerialStream& out, const DESymbolData& symbol);
// Reads into an existing symbol; a different class name throws "Incompatible_version" and reads
// nothing further.
TQDRAWEDIT_API ISerialStream& operator>>(ISerialStream& in, DESymbolData& symbol);
// The polymorphic form: int 0 for a null symbol, else int 1, the class name as a string and the
// record.
TQDRAWEDIT_API OSerialStream& operator<<(OSerialStream& out, const std::shared_ptr<DESymbolData>& symbol);
// Int 0 leaves symbol as it was; otherwise symbol owns a new one of the class named (an unknown
// name throws "Incompatible_native_file_version" and leaves it) read from the record.
TQDRAWEDIT_API ISerialStream& operator>>(ISerialStream& in, std::shared_ptr<DESymbolData>& symbol);
// The debug text of print.
TQDRAWEDIT_API std::ostream& operator<<(std::ostream& os, const DESymbolData& symbol);
