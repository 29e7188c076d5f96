#pragma once

#include "tqdatacarrier/initializedatacarrier.h"
#include "tqpost/initializepost.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqutil/initializeutil.h"

namespace tqfuzz {

// The base library's start-up (its serial and record factories), once per process.
inline void startUp()
{
    static const bool done = (vnutil::initializeUtil(), true);
    (void)done;
}

// The base start-up and the geometry kernel with its stand-in's classes, once per process.
inline void startUpGeometry()
{
    startUp();
    static const bool done = (initializeTolvexGeom(), true);
    (void)done;
}

// The base start-up and the factories of the post-processing and data-carrier stand-ins.
inline void startUpCarriers()
{
    startUp();
    static const bool done = (vnpost::initializePost(), vndatacarrier::initializeDataCarrier(), true);
    (void)done;
}

}  // namespace tqfuzz
