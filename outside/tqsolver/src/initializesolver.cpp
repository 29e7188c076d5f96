#include "tqsolver/initializesolver.h"

#include "stubkit/recorder.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/stringchecks.h"

#include <string>
#include <utility>
#include <vector>

void vnsolver::initializeSolver()
{
    tqstub::record("vnsolver::initializeSolver");
    using vnbase::Prop;
    Prop::setCheckGlobal("blocksize", new vnbase::ChkInt(1000));
    Prop::setCheckGlobal("tol", new vnbase::ChkDouble());
    Prop::setCheckGlobal("maxiter", new vnbase::ChkInt());
    Prop::setCheckGlobal("assemtol", new vnbase::ChkDouble(1e-12));
    const std::vector<std::string> onOff{"on", "off"};
    const std::pair<const char*, const char*> switches[]{
        {"cachepattern", "on"}, {"complexfun", "off"}, {"complex", "off"}, {"matherr", "off"}, {"assempara", "on"}};
    for (const auto& [name, fallback] : switches) Prop::setCheckGlobal(name, new vnbase::ChkString(fallback, onOff));
    Prop::setCheckGlobal("hashsize", new vnbase::ChkInt(0));
    for (const char* name : {"domwise", "solcomp"}) Prop::setCheckGlobal(name, new vnbase::ChkVectorString());
    for (const char* name : {"gmap", "mcase", "mcasesrc"}) Prop::setCheckGlobal(name, new vnbase::ChkVectorInt());
}

jobject solutil::getTempSolFactory(jobject factory)
{
    tqstub::record("solutil::getTempSolFactory", factory);
    return factory;
}
