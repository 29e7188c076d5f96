#include "tqgeom/geom.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/csgopts.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomassembly.h"
#include "tqgeom/geomvirtual.h"
#include "tqutil/exception.h"
#include "tqgeom/icadgeomutil.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/listchecks.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void geomcsgAssertionFailure(int line) { throw vnbase::Exception("geom", line, "TOLVEX_assertion_failure"); }

// A new empty virtual geometry of space dimension 2 or 3; another one "TOLVEX_assertion_failure".
std::shared_ptr<Geom> emptyVirtualOf(int sdim)
{
    if (sdim == 2)
        return std::make_shared<Geom2Virtual>();
    if (sdim != 3)
        geomcsgAssertionFailure(__LINE__);
    return std::make_shared<Geom3Virtual>();
}

// The object's history, which it must carry.
std::shared_ptr<AssocHistory> geomcsgCarriedHistory(const Geom& geom)
{
    std::shared_ptr<AssocHistory> history = geom.getAssocHistory();
    if (!history)
        geomcsgAssertionFailure(__LINE__);
    return history;
}

bool composeAssocAsked(const vnbase::Prop& opts)
{
    return opts.got("composeassoc") && opts.getInt("composeassoc") != 0;
}

// A checked string option with the given value.
bool checkedString(const vnbase::Prop& opts, const std::string& key, const std::string& value)
{
    return opts.got(key) && opts.isString(key) && opts.getString(key) == value;
}

// The entity keys of a space dimension, from the highest entity dimension down to the domains.
std::vector<std::string> entityKeys(int sdim)
{
    std::vector<std::string> keys;
    if (sdim == 3)
        keys.emplace_back("face");
    if (sdim == 2 || sdim == 3)
        keys.emplace_back("edge");
    if (sdim >= 1 && sdim <= 3)
        keys.emplace_back("point");
    keys.emplace_back("subdomain");
    return keys;
}

// An input the CAD kernel cannot take when "sf" restricts its path.
bool failsCadTest(const Geom& geom)
{
    const int type = geom.getType();
    return type == 0 || (type == -1 && geom.getNumFreeIsolEnt(0) > 0);
}

bool takesCadPath(const std::vector<std::shared_ptr<Geom>>& objects, const vnbase::Prop& opts)
{
    if (!checkedString(opts, "geomrep", "cadps") || objects.empty())
        return false;
    if (!opts.got("sf"))
        return true;
    for (const auto& geom : objects)
        if (failsCadTest(*geom))
            return false;
    return true;
}

// The coercion's target dimension.
int coercionTarget(const std::string& coercion, int sdim)
{
    if (coercion == "solid")
        return sdim;
    if (coercion == "surface")
        return 2;
    if (coercion == "curve")
        return 1;
    return coercion == "point" ? 0 : -1;
}

bool deletionAsked(const vnbase::Prop& opts, int sdim)
{
    for (const std::string& key : entityKeys(sdim))
        if (opts.got(key) && !checkedString(opts, key, "none"))
            return true;
    return false;
}

// The history of the grouped object: per input its predecessor's map into the result, then the
// common source's maps summed.
std::shared_ptr<AssocHistory> groupedHistory(const Geom& result, const std::vector<std::shared_ptr<Geom>>& objects)
{
    const std::shared_ptr<AssocHistory> kernel = geomcsgCarriedHistory(result);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
    std::shared_ptr<vngeom::GeomAssoc> common;
    for (std::size_t j = 0; j < objects.size(); ++j) {
        AssocHistory h(kernel->getParentMap(static_cast<int>(j)));
        h.preCompose(*geomcsgCarriedHistory(*objects[j]));
        maps.push_back(h.getParentMap(0));
        if (j == 0)
            common = h.getParentMap(1);
        else
            common->add(*h.getParentMap(1));
    }
    maps.push_back(common);
    return std::make_shared<AssocHistory>(maps);
}

// The union's history traced through the first input's history, the second input as one more
// parent whose domains are not associated with the result's.
std::shared_ptr<AssocHistory> composedUnionHistory(const Geom& result, const AssocHistory& first, int sdim)
{
    const std::shared_ptr<AssocHistory> kernel = geomcsgCarriedHistory(result);
    AssocHistory traced(kernel->getParentMap(0));
    traced.preCompose(first);
    std::vector<std::shared_ptr<vngeom::GeomAssoc>> maps;
    for (int k = 0; k < traced.getNParents(); ++k)
        maps.push_back(traced.getParentMap(k));
    auto second = std::make_shared<vngeom::GeomAssoc>(*kernel->getParentMap(1));
    if (sdim < 0 || static_cast<std::size_t>(sdim) >= second->maps.size())
        geomcsgAssertionFailure(__LINE__);
    Sparse& domains = second->maps[sdim][sdim];
    domains = Sparse().zeros(domains.getM(), domains.getN());
    maps.push_back(second);
    return std::make_shared<AssocHistory>(maps);
}

// The record in the form that the check of "csgopts" accepts.
vnboost::any csgOptsValue(std::shared_ptr<vngeom::CsgOpts> record) { return vnboost::any(std::move(record)); }

}  // namespace

std::shared_ptr<Geom> Geom::csg(std::vector<std::shared_ptr<Geom>>& objects, int sdim, bool group, vnbase::Prop& opts,
                                vnbase::Prop& out, vnutil::RunInfo& run)
{
    for (const auto& geom : objects) {
        if (!geom || geom->getSDim() != sdim)
            geomcsgAssertionFailure(__LINE__);
        if (geom->isVirtualGeom()) {
            std::shared_ptr<Geom> result = emptyVirtualOf(sdim);
            geomvirtual_cast(*result).csgVirtual(objects, group, opts, out, run);
            return result;
        }
    }
    if (takesCadPath(objects, opts))
        return cadGeomUtil()->csg(objects, group, opts, out, run);
    return tolvexGeomUtil()->csg(objects, sdim, group, opts, out, run);
}

std::shared_ptr<Geom> Geom::group(std::vector<std::shared_ptr<Geom>>& objects, int sdim, vnbase::Prop& opts,
                                  vnbase::Prop& out, vnutil::RunInfo& run)
{
    for (const char* key : {"paircand", "createpairs", "splitpairs", "imprint"})
        opts.check(key, true);
    csgPropCheck(opts, sdim);
    std::shared_ptr<Geom> result = csg(objects, sdim, true, opts, out, run);
    if (!objects.empty() && composeAssocAsked(opts))
        result->setAssocHistory(groupedHistory(*result, objects));
    return result;
}

std::shared_ptr<Geom> Geom::comp(std::vector<std::shared_ptr<Geom>>& objects, int sdim, vnbase::Prop& opts,
                                 vnbase::Prop& out, vnutil::RunInfo& run)
{
    std::shared_ptr<AssocHistory> first;
    if (objects.size() == 2 && composeAssocAsked(opts)) {
        if (!objects[0])
            geomcsgAssertionFailure(__LINE__);
        first = geomcsgCarriedHistory(*objects[0]);
    }
    csgPropCheck(opts, sdim);
    std::shared_ptr<Geom> result = csg(objects, sdim, false, opts, out, run);
    result->postDecompose(opts);
    if (first)
        result->setAssocHistory(composedUnionHistory(*result, *first, sdim));
    return result;
}

std::shared_ptr<Geom> Geom::convertUnion(int target, std::vector<std::shared_ptr<Geom>>& objects, int sdim,
                                         vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run)
{
    if (target == sdim) {
        opts.setString("coercion", "solid");
        opts.setInt("solidify", 1);
    } else {
        opts.setString("coercion", target == 2 ? "surface" : target == 1 ? "curve" : target == 0 ? "point" : "off");
    }
    return comp(objects, sdim, opts, out, run);
}

std::shared_ptr<Geom> Geom::compAssemblyPart(std::shared_ptr<Geom>& assembly, int index,
                                             std::vector<std::shared_ptr<Geom>>& objects, vnbase::Prop& opts,
                                             vnbase::Prop& out, vnutil::RunInfo& run)
{
    if (!assembly)
        geomcsgAssertionFailure(__LINE__);
    const int sdim = assembly->getSDim();
    bool isVirtual = assembly->isVirtualGeom();
    for (const auto& geom : objects) {
        if (!geom || geom->getSDim() != sdim)
            geomcsgAssertionFailure(__LINE__);
        if (geom->isVirtualGeom()) {
            isVirtual = true;
            break;
        }
    }
    if (isVirtual) {
        std::shared_ptr<Geom> result = emptyVirtualOf(sdim);
        geomvirtual_cast(*result).compAssemblyPartVirtual(assembly, index, objects, opts, out, run);
        return result;
    }
    return GeomAssembly::compAssemblyPartReal(geomassembly_cast(assembly), index, objects, opts, out, run);
}

void Geom::csgPropCheck(vnbase::Prop& opts, int sdim)
{
    opts.setCheck("out", new vnbase::ChkVectorString({}, {"gt"}));
    opts.check("out", true);
    csgParamCheck(opts);
    for (const char* key : {"solidify", "ns", "sf"})
        opts.check(key, true);
    opts.check("csgopts", false);
    opts.check("coercion", true);
    for (const std::string& key : entityKeys(sdim)) {
        opts.check(key, true);
        if (!opts.got(key))
            opts.setString(key, "none");
    }
    opts.assertChecked();
}

void Geom::csgParamCheck(vnbase::Prop& opts)
{
    opts.check("gtol", true);
    opts.check("repairtol", false);
}

void Geom::selfCsg(vnbase::Prop& opts)
{
    if (isVirtualGeom() || isAssembly() || hasCadRep())
        geomcsgAssertionFailure(__LINE__);
    const auto record = opts.get<std::shared_ptr<vngeom::CsgOpts>>("csgopts");
    if (!record)
        geomcsgAssertionFailure(__LINE__);
    record->flag1 = true;
    opts.setany("csgopts", vnboost::any(record));
    std::vector<std::shared_ptr<Geom>> results;
    vnbase::Prop out;
    vnutil::RunInfo run;
    tolvexGeomUtil()->selfCsg(*this, results, opts, out, run);
}

void Geom::selfUnion(vnbase::Prop& opts)
{
    opts.initany("csgopts", csgOptsValue(std::make_shared<vngeom::BooleanOpts>()));
    csgPropCheck(opts, getSDim());
    selfCsg(opts);
}

void Geom::canonize(vnbase::Prop& opts)
{
    opts.initany("csgopts", csgOptsValue(std::make_shared<vngeom::CanonizationOpts>()));
    csgPropCheck(opts, getSDim());
    const int before = getType();
    selfCsg(opts);
    if (getType() != before)
        geomcsgAssertionFailure(__LINE__);
}

void Geom::solidify()
{
    if (isVirtualGeom()) {
        geomvirtual_cast(*this).solidifyVirtual();
        return;
    }
    vnbase::Prop opts;
    opts.initString("solidify", "on");
    opts.initany("csgopts", csgOptsValue(std::make_shared<vngeom::CanonizationOpts>()));
    csgPropCheck(opts, getSDim());
    selfCsg(opts);
}

void Geom::postDecompose(vnbase::Prop& opts)
{
    const int sdim = getSDim();
    // Each edit leaves a one-parent history from the object before it; composed onto the
    // history before, the object keeps mapping from its parents.
    auto edited = [this](auto&& edit) {
        const std::shared_ptr<AssocHistory> before = geomcsgCarriedHistory(*this);
        vnbase::Prop dropped;
        edit(dropped);
        geomcsgCarriedHistory(*this)->preCompose(*before);
    };
    if (opts.got("coercion") && !checkedString(opts, "coercion", "off")) {
        const int target = coercionTarget(opts.getString("coercion"), sdim);
        edited([&](vnbase::Prop& out) { coerce(target, opts, out); });
    }
    if (deletionAsked(opts, sdim))
        edited([&](vnbase::Prop& out) { del(opts, out); });
}
