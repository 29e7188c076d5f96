#include "tqdrawedit/desymboldata.h"

#include "tqdrawedit/desymbolpart.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

namespace {

constexpr const char* DESYMBOLDATA_SOURCE = "desymboldata";
constexpr int LINE_CLASS_MISMATCH = 152;

using M = DEEntityMarking;

}  // namespace

DESymbolData::DESymbolData(DESymbolDataUtil::DESymbolType symbolType, int id)
    : DEObject(DEEntityType::CgSymbolObject, id, DEEntityMarking::Default), symbolType(symbolType)
{
}

DESymbolData::~DESymbolData() = default;

void DESymbolData::serializeRaw(OSerialStream& out) const
{
    DEEntity::serializeRaw(out);
    out << static_cast<int>(symbolType) << valid << modified;
}

void DESymbolData::deserializeRaw(ISerialStream& in)
{
    DEEntity::deserializeRaw(in);
    int typeValue = 0;
    in >> typeValue >> valid >> modified;
    symbolType = static_cast<DESymbolDataUtil::DESymbolType>(typeValue);
}

DEBoundingBox DESymbolData::getBoundingBox() const { return boundingBox; }

std::string DESymbolData::getClassID() const { return "DESymbolData"; }

void DESymbolData::print(std::ostream& os) const { os << getClassID() << " id:" << id << " valid:" << valid; }

void DESymbolData::syncPickable()
{
    const bool unpickable = hasAnyBit(marking, M::Unpickable);
    const bool draggable = isDraggable();
    for (const std::shared_ptr<DESymbolPart>& part : parts) {
        if (!part) continue;
        if (unpickable)
            part->marking |= M::Unpickable | M::Undraggable;
        else if (!draggable || hasAnyBit(part->marking, M::Unpickable))
            part->marking |= M::Undraggable;
    }
}

void DESymbolData::computeBoundingBox(const PlaneScreenMap& map) { boundingBox = getMarkedBoundingBox(map, 0, 0); }

DEBoundingBox DESymbolData::getMarkedBoundingBox(const PlaneScreenMap& map, int requiredFlags,
                                                 int excludedFlags) const
{
    DEBoundingBox box;
    for (const std::shared_ptr<DESymbolPart>& part : parts) {
        if (!part) continue;
        const int flags = static_cast<int>(part->marking);
        if (requiredFlags != 0 && (flags & requiredFlags) == 0) continue;
        if ((flags & excludedFlags) != 0) continue;
        box.merge(part->calcBoundingBox(map));
    }
    return box;
}

OSerialStream& operator<<(OSerialStream& out, const DESymbolData& symbol)
{
    out.writeByteString(symbol.getClassID());
    symbol.serializeRaw(out);
    return out;
}

ISerialStream& operator>>(ISerialStream& in, DESymbolData& symbol)
{
    std::string className;
    in.readByteString(className);
    if (className != symbol.getClassID()) throw vnbase::Exception(DESYMBOLDATA_SOURCE, LINE_CLASS_MISMATCH, "Incompatible_version");
    symbol.deserializeRaw(in);
    return in;
}

std::ostream& operator<<(std::ostream& os, const DESymbolData& symbol)
{
    symbol.print(os);
    return os;
}

// The part's parent seen as an object, where the symbol is complete.
const DEObject* DESymbolPart::getParent() const { return parent; }
