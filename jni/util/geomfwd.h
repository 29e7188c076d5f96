#pragma once

// The geometry kernel's types that the bridge stores as pointees of shared pointers.
#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/geommesh.h"
