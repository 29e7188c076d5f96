#include "tqpost/initializepost.h"

#include "stubkit/recorder.h"

void vnpost::initializePost() { tqstub::record("vnpost::initializePost"); }
