#include "desymbolpart.h"

#include "desymboldata.h"

DESymbolPart::DESymbolPart(int id, DEEntityType type, const DESymbolData& parent)
    : DEPart(type, id, DEEntityMarking::Default), parent(&parent)
{
}

const DEObject* DESymbolPart::getParent() const { return parent; }
