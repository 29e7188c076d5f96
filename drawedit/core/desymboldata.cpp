/*
 * Sets up a symbol object with its symbol type and default marking, and returns its stored
 * bounding box.
 */
#include "desymboldata.h"

#include "desymbolpart.h"

DESymbolData::DESymbolData(DESymbolDataUtil::DESymbolType symbolType, int id)
    : DEObject(DEEntityType::CgSymbolObject, id, DEEntityMarking::Default), symbolType(symbolType)
{
}

DESymbolData::~DESymbolData() = default;

DEBoundingBox DESymbolData::getBoundingBox() const { return boundingBox; }
