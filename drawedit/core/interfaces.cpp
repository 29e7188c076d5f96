/*
 * Gives the sketch interfaces their out-of-line destructors and the reserved callback slots empty
 * bodies.
 */
#include "tqdrawedit/idraweditchangelistener.h"
#include "tqdrawedit/idraweditmanagerfactory.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqdrawedit/planescreenmap.h"
#include "tqdrawedit/snapper.h"

PlaneScreenMap::~PlaneScreenMap() = default;

IDrawEditChangeListener::~IDrawEditChangeListener() = default;

IDrawEditManagerFactory::~IDrawEditManagerFactory() = default;

IDEOperationCallback::~IDEOperationCallback() = default;
// The reserved slots take no arguments and have no effect, so running one of these bodies changes
// nothing.
void IDEOperationCallback::reservedSlot3() {}
void IDEOperationCallback::reservedSlot8() {}
void IDEOperationCallback::reservedSlot13() {}
void IDEOperationCallback::reservedSlot14() {}
void IDEOperationCallback::reservedSlot19() {}

IPointSnapper::~IPointSnapper() = default;

IAxisSnapper::~IAxisSnapper() = default;
