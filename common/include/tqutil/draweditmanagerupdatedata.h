#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <memory>
#include <string>

namespace vnutil {

class DrawEditManagerUpdateData;

// Made by the constraint-geometry library: empty records of its own kind.
class TQUTIL_API IDrawEditManagerUpdateDataFactory {
public:
    virtual ~IDrawEditManagerUpdateDataFactory();
    // A new empty record whose deserializeRaw then reads its fields.
    virtual std::shared_ptr<DrawEditManagerUpdateData> create() = 0;
};

// An update record exchanged between the server-side sketch state and the sketch editor:
// a revision and a kind, then the fields of the kind. Held through std::shared_ptr and never
// changed once queued.
class TQUTIL_API DrawEditManagerUpdateData : public vnbase::Serializable {
public:
    enum UpdateKind { CGData = 0, FreeData = 1, SelectionDiff = 2, Clear = 3 };

    DrawEditManagerUpdateData(int revision, int kind);

    // The header: format version 0, the revision, the kind. Options are not used.
    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Reads the header; "Incompatible_native_file_version" for a version other than 0. The
    // kind is taken as read.
    void deserializeRaw(ISerialStream& in) override;

    // True when this record makes every record queued before it obsolete.
    virtual bool supersedesPrevious() const = 0;
    // The record that stands for this one followed by next, or an empty pointer when the two
    // stay separate.
    virtual std::shared_ptr<const DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const DrawEditManagerUpdateData>& next) const = 0;
    virtual int getNumConstraintsToCreate() const;
    virtual int getConstraintType(int index) const;

    // A class id and the record after it, as Serializable::serialize writes them. Constraint-
    // geometry records come from the registered factory, after loadCGHLibrary has run.
    static std::shared_ptr<DrawEditManagerUpdateData> deserializePolymorphic(ISerialStream& in);
    // Keeps only a weak reference: the factory's library must hold it. Empty clears it.
    static void registerCGFactory(const std::shared_ptr<IDrawEditManagerUpdateDataFactory>& factory);

    // Loads the constraint-geometry library (once) and lets it register its factory; set by
    // the sketch editor's library. Called for every constraint-geometry record read.
    static void (*loadCGHLibrary)();
    static std::weak_ptr<IDrawEditManagerUpdateDataFactory> cgFactory;

    static constexpr const char* CG_CLASS_ID = "CGDEMUpdateData";

    int revision;
    int kind;
};

}  // namespace vnutil
