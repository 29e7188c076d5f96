#pragma once

#include "tqutil/tqutil_export.h"

// The process-wide OpenMP thread count and processor binding, with unmangled names for the
// outside libraries.
extern "C" {

// Threads a parallel region should use, at least 1. The first call fixes the count: outside
// a region from TOLVEX_NUM_THREADS (or the OpenMP default) as a probe region measures it, at
// most 1024; inside a region as that region's size. Later calls outside a region apply the
// count to the calling thread's OpenMP setting and return it; calls inside a region return 1.
TQUTIL_API int AVAILABLETHREADS();

// Slots a per-thread table needs: the team size inside a region, else AVAILABLETHREADS().
TQUTIL_API int MAXAVAILABLETHREADS();

// When TOLVEX_MP_PROCBIND is set and the OpenMP threads are not bound already, binds each
// thread to a group of processors described by TOLVEX_NUM_SOCKETS, TOLVEX_MAX_CORES and
// TOLVEX_FIRST_SOCKET; TOLVEX_MP_DEBUG prints the steps. Returns AVAILABLETHREADS().
TQUTIL_API int NODELOCK();
}
