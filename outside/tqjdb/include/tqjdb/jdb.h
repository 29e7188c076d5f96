#pragma once

#include "tqjdb/export.h"

#include <string>
#include <vector>

class JdbReader;

// A material database read from a text file into memory, one record per line, fields separated
// by tabs (a line may end in "\r"; empty lines are skipped):
//   G <index> <parent> <description>                       a group; the root has parent -1
//   M <index> <group> <name> <UNS> <DIN> <composition>     a material of the group
//   V <material> <name>                                    the next variable of the material
//   P <material> <variable> <name>                         the next phase of the variable
//   A <material> <variable> <phase> <function> <signature> <property>...
//                                                          the next variant of the phase
//   F <material> <name> <subtype> <intervals>              the next function of the material
//   S <material> <function> <expression> <degrees> <coefficients>
//                                                          the next sub-index of the function
// Groups and materials are numbered from 0 in file order, and their index field must be that
// number; a parent, a group or a material must be given before it is named, a variant's function
// may follow the variant. Lists are comma-separated, empty text an empty list. A file that cannot
// be read, or a line that breaks these rules, throws the vnbase::Exception "Jdb_read_error" with
// the parameters "File" (one byte per character, '?' above 255) and "Line" (0 for the file
// itself). Variables, phases, variants, functions and sub-indices are numbered from 0 within
// their owner; an index outside its range throws "Jdb_index_out_of_range" with the parameter
// "Index". Every operation, the constructor included, records its call as
// "Jdb::operation(object, arguments...)" before it answers, so that an armed failure fires on it.
// The operations only read, so any number of threads may call them at once.
class TQJDB_API Jdb {
public:
    explicit Jdb(const std::wstring& path);
    Jdb(const Jdb&) = delete;
    Jdb& operator=(const Jdb&) = delete;

    // The materials, ascending, whose name contains every text of names and whose group's
    // description is one of groups (none given: any group); the int is recorded only.
    std::vector<int> matSearch(int scope, const std::vector<std::string>& names,
                               const std::vector<std::string>& groups) const;
    // The groups, ascending, whose description contains the text; the int is recorded only.
    std::vector<int> groupSearch(int scope, const std::string& text) const;
    // The root group, -1 in a database without groups.
    int getRootGroup() const;
    const std::vector<int>& getChildGroups(int group) const;
    const std::vector<int>& getChildMats(int group) const;
    const std::string& getGroupDescr(int group) const;
    int getGroupParent(int group) const;

    const std::string& getMatName(int material) const;
    const std::string& getMatUNS(int material) const;
    const std::string& getMatDIN(int material) const;
    const std::string& getMatComposition(int material) const;
    int getMatParent(int material) const;
    int getNMatVars(int material) const;
    const std::string& getMatVarName(int material, int variable) const;
    int getNVarPhases(int material, int variable) const;
    const std::string& getVarPhaseName(int material, int variable, int phase) const;
    int getNPhaseVariants(int material, int variable, int phase) const;

    std::vector<std::string> getVariantProps(int material, int variable, int phase, int variant) const;
    const std::string& getVariantFuncSignature(int material, int variable, int phase, int variant) const;
    // The variant's function, numbered within its material.
    int getVariantFunc(int material, int variable, int phase, int variant) const;
    const std::string& getFuncName(int material, int function) const;
    std::string getFuncSubtype(int material, int function) const;
    const std::vector<double>& getFuncIntervals(int material, int function) const;
    const std::string& getFuncGenExpr(int material, int function, int sub) const;
    std::vector<int> getFuncDegs(int material, int function, int sub) const;
    std::vector<double> getFuncCoeffs(int material, int function, int sub) const;

private:
    friend class JdbReader;

    struct Group {
        int parent;
        std::string description;
        std::vector<int> groups;
        std::vector<int> materials;
    };
    struct Variant {
        int function;
        std::string signature;
        std::vector<std::string> properties;
    };
    struct Phase {
        std::string name;
        std::vector<Variant> variants;
    };
    struct Variable {
        std::string name;
        std::vector<Phase> phases;
    };
    struct SubIndex {
        std::string expression;
        std::vector<int> degrees;
        std::vector<double> coefficients;
    };
    struct Function {
        std::string name;
        std::string subtype;
        std::vector<double> intervals;
        std::vector<SubIndex> subs;
    };
    struct Material {
        int group;
        std::string name;
        std::string uns;
        std::string din;
        std::string composition;
        std::vector<Variable> variables;
        std::vector<Function> functions;
    };

    const Group& group(int index) const;
    const Material& material(int index) const;
    const Variable& variable(int m, int v) const;
    const Phase& phase(int m, int v, int p) const;
    const Variant& variant(int m, int v, int p, int a) const;
    const Function& function(int m, int f) const;
    const SubIndex& sub(int m, int f, int s) const;

    std::vector<Group> groups_;
    std::vector<Material> materials_;
    int root_ = -1;
};
