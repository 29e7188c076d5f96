/*
 * Answers queries on a material database that the constructor has JdbReader load into memory. A
 * query first records its call, then walks from the material or group down to the wanted record
 * through the private lookups, which check the index at each level. The searches scan all records
 * instead and return indices that the getters accept. Since the queries leave the records
 * unchanged, the references they return stay good while the Jdb lives.
 */
#include "tqjdb/jdb.h"

#include "jdbreader.h"

#include "stubkit/recorder.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records "Jdb::name(args...)" (a member's object first), which throws when a failure is armed.
template <typename... Args>
void noted(const char* name, const Args&... args)
{
    tqstub::record(std::string("Jdb::") + name, args...);
}

// The sign is tested before the cast, which would turn -1 into a huge unsigned number. The
// exception carries the index as the caller gave it.
template <typename T>
const T& at(const std::vector<T>& records, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        throw vnbase::Exception("jdb", __LINE__, "Jdb_index_out_of_range", "Index", index);
    return records[static_cast<std::size_t>(index)];
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

Jdb::Jdb(const std::wstring& path)
{
    // Recorded before the reader starts, so an armed failure throws before the file is read.
    noted("Jdb", this, path);
    JdbReader(*this, path).read();
}

// The lookups build on each other, outermost owner first, so the first bad index is the one
// reported. With two functions in material 0, sub(0, 5, 9) throws with index 5 and never looks at
// 9.
const Jdb::Group& Jdb::group(int index) const { return at(groups_, index); }
const Jdb::Material& Jdb::material(int index) const { return at(materials_, index); }
const Jdb::Variable& Jdb::variable(int m, int v) const { return at(material(m).variables, v); }
const Jdb::Phase& Jdb::phase(int m, int v, int p) const { return at(variable(m, v).phases, p); }
const Jdb::Variant& Jdb::variant(int m, int v, int p, int a) const { return at(phase(m, v, p).variants, a); }
const Jdb::Function& Jdb::function(int m, int f) const { return at(material(m).functions, f); }
const Jdb::SubIndex& Jdb::sub(int m, int f, int s) const { return at(function(m, f).subs, s); }

// Groups and searches.

std::vector<int> Jdb::matSearch(int scope, const std::vector<std::string>& names,
                                const std::vector<std::string>& groups) const
{
    noted("matSearch", this, scope, names, groups);
    std::vector<int> found;
    for (std::size_t m = 0; m < materials_.size(); ++m) {
        const Material& candidate = materials_[m];
        // Taken without a range check: it relies on the rule of the file format that a material's
        // group was given before it.
        const std::string& inGroup = groups_[static_cast<std::size_t>(candidate.group)].description;
        // Every part must occur somewhere in the name, in any order and with matching case: "60"
        // and "Al" both fit "Al 6061". An empty list is met by every material.
        const bool named = std::all_of(names.begin(), names.end(),
                                       [&](const std::string& part) { return contains(candidate.name, part); });
        // The group's description must equal one of the texts in full, unlike groupSearch, which
        // accepts a part of it.
        const bool grouped = groups.empty() || std::find(groups.begin(), groups.end(), inGroup) != groups.end();
        if (named && grouped) found.push_back(static_cast<int>(m));
    }
    return found;
}

// An empty text is contained in every description and so finds all groups.
std::vector<int> Jdb::groupSearch(int scope, const std::string& text) const
{
    noted("groupSearch", this, scope, text);
    std::vector<int> found;
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (contains(groups_[g].description, text)) found.push_back(static_cast<int>(g));
    return found;
}

// The -1 of a database without groups is no index: passed on to getGroupDescr, for example, it
// throws.
int Jdb::getRootGroup() const
{
    noted("getRootGroup", this);
    return root_;
}

const std::vector<int>& Jdb::getChildGroups(int g) const
{
    // Recording comes before the lookup, so a call with a bad index is recorded too before it
    // throws. The other getters keep the same order.
    noted("getChildGroups", this, g);
    return group(g).groups;
}

const std::vector<int>& Jdb::getChildMats(int g) const
{
    noted("getChildMats", this, g);
    return group(g).materials;
}

const std::string& Jdb::getGroupDescr(int g) const
{
    noted("getGroupDescr", this, g);
    return group(g).description;
}

// Gives -1 for the root, so a walk up the tree has to stop there before it asks for the next
// parent.
int Jdb::getGroupParent(int g) const
{
    noted("getGroupParent", this, g);
    return group(g).parent;
}

// Materials, variables and phases.

const std::string& Jdb::getMatName(int m) const
{
    noted("getMatName", this, m);
    return material(m).name;
}

const std::string& Jdb::getMatUNS(int m) const
{
    noted("getMatUNS", this, m);
    return material(m).uns;
}

const std::string& Jdb::getMatDIN(int m) const
{
    noted("getMatDIN", this, m);
    return material(m).din;
}

const std::string& Jdb::getMatComposition(int m) const
{
    noted("getMatComposition", this, m);
    return material(m).composition;
}

int Jdb::getMatParent(int m) const
{
    noted("getMatParent", this, m);
    return material(m).group;
}

// Valid variable numbers run from 0 to this count less one; a material without variables gives 0,
// not an exception.
int Jdb::getNMatVars(int m) const
{
    noted("getNMatVars", this, m);
    return static_cast<int>(material(m).variables.size());
}

const std::string& Jdb::getMatVarName(int m, int v) const
{
    noted("getMatVarName", this, m, v);
    return variable(m, v).name;
}

int Jdb::getNVarPhases(int m, int v) const
{
    noted("getNVarPhases", this, m, v);
    return static_cast<int>(variable(m, v).phases.size());
}

const std::string& Jdb::getVarPhaseName(int m, int v, int p) const
{
    noted("getVarPhaseName", this, m, v, p);
    return phase(m, v, p).name;
}

int Jdb::getNPhaseVariants(int m, int v, int p) const
{
    noted("getNPhaseVariants", this, m, v, p);
    return static_cast<int>(phase(m, v, p).variants.size());
}

// Variants and their functions.

std::vector<std::string> Jdb::getVariantProps(int m, int v, int p, int a) const
{
    // Returns a copy, which the caller may change or keep beyond the life of the database.
    noted("getVariantProps", this, m, v, p, a);
    return variant(m, v, p, a).properties;
}

const std::string& Jdb::getVariantFuncSignature(int m, int v, int p, int a) const
{
    noted("getVariantFuncSignature", this, m, v, p, a);
    return variant(m, v, p, a).signature;
}

// The number counts within the same material, so it must be used with the same m: a result of 2
// for material 4 is read on with getFuncName(4, 2).
int Jdb::getVariantFunc(int m, int v, int p, int a) const
{
    noted("getVariantFunc", this, m, v, p, a);
    return variant(m, v, p, a).function;
}

const std::string& Jdb::getFuncName(int m, int f) const
{
    noted("getFuncName", this, m, f);
    return function(m, f).name;
}

std::string Jdb::getFuncSubtype(int m, int f) const
{
    noted("getFuncSubtype", this, m, f);
    return function(m, f).subtype;
}

const std::vector<double>& Jdb::getFuncIntervals(int m, int f) const
{
    noted("getFuncIntervals", this, m, f);
    return function(m, f).intervals;
}

const std::string& Jdb::getFuncGenExpr(int m, int f, int s) const
{
    noted("getFuncGenExpr", this, m, f, s);
    return sub(m, f, s).expression;
}

// Degrees and coefficients come as copies, while getFuncGenExpr returns a reference into the same
// sub-index.
std::vector<int> Jdb::getFuncDegs(int m, int f, int s) const
{
    noted("getFuncDegs", this, m, f, s);
    return sub(m, f, s).degrees;
}

std::vector<double> Jdb::getFuncCoeffs(int m, int f, int s) const
{
    noted("getFuncCoeffs", this, m, f, s);
    return sub(m, f, s).coefficients;
}
