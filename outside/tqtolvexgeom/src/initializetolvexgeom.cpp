#include "tqtolvexgeom/initializetolvexgeom.h"

#include "stubkit/recorder.h"

void initializeTolvexGeom() { tqstub::record("::initializeTolvexGeom"); }
