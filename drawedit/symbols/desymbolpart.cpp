/*
 * Sets up a symbol part with default marking and its parent's address.
 */
#include "tqdrawedit/desymbolpart.h"

DESymbolPart::DESymbolPart(int id, DEEntityType type, const DESymbolData& parent)
    : DEPart(type, id, DEEntityMarking::Default), parent(&parent)
{
}
