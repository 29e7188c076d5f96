#include "tqsolver/initializesolver.h"

#include "numericchecks.h"
#include "prop.h"
#include "stubkit/recorder.h"

void vnsolver::initializeSolver()
{
    tqstub::record("vnsolver::initializeSolver");
    vnbase::Prop::setCheckGlobal("blocksize", new vnbase::ChkInt(1000));
}

jobject solutil::getTempSolFactory(jobject factory)
{
    tqstub::record("solutil::getTempSolFactory", factory);
    return factory;
}
