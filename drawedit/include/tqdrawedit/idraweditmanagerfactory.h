#pragma once

#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>

class DrawEditManager;
class DrawEditManagerImpl;

// Made by the constraint-geometry handler library, whose exported "initLibrary" registers it
// with DrawEditManager::registerCGFactory.
class TQDRAWEDIT_API IDrawEditManagerFactory {
public:
    virtual ~IDrawEditManagerFactory();
    // A new implementation bound to manager; the manager takes it over.
    virtual std::unique_ptr<DrawEditManagerImpl> createDrawEditManagerImpl(DrawEditManager& manager) = 0;
};

// The handler library's entry point, looked up by the name "initLibrary".
using DEInitLibraryFunction = void (*)();
