#include "tqsolver/initializesolver.h"

#include "stubkit/recorder.h"

void vnsolver::initializeSolver() { tqstub::record("vnsolver::initializeSolver"); }

jobject solutil::getTempSolFactory(jobject factory)
{
    tqstub::record("solutil::getTempSolFactory", factory);
    return factory;
}
