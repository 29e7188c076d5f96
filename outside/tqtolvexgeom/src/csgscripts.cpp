#include "tqtolvexgeom/csgscripts.h"

#include <mutex>
#include <utility>

namespace tqtolvexgeom {

namespace {

struct Scripts {
    std::mutex mutex;
    CsgScript csg;
    SelfCsgScript selfCsg;
    ReimportScript reimport;
};

Scripts& scripts()
{
    static Scripts s;
    return s;
}

}  // namespace

void scriptCsg(CsgScript f)
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    scripts().csg = std::move(f);
}

void scriptSelfCsg(SelfCsgScript g)
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    scripts().selfCsg = std::move(g);
}

void scriptReimport(ReimportScript f)
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    scripts().reimport = std::move(f);
}

void clearScripts()
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    scripts().csg = nullptr;
    scripts().selfCsg = nullptr;
    scripts().reimport = nullptr;
}

CsgScript csgScript()
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    return scripts().csg;
}

SelfCsgScript selfCsgScript()
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    return scripts().selfCsg;
}

ReimportScript reimportScript()
{
    std::lock_guard<std::mutex> hold(scripts().mutex);
    return scripts().reimport;
}

}  // namespace tqtolvexgeom
