#pragma once

#include "tqsolver/export.h"
#include "tqsolver/fullsol.h"
#include "tqsolver/multitree.h"
#include "tqsolver/romdata.h"
#include "tqsolver/solutionblock.h"

#include "tqarray/array.h"
#include "tqarray/vector.h"
#include "tqutil/serializable.h"

#include <jni.h>

#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class OSerialStream;
class ISerialStream;

namespace vnbase {
class Prop;
}

// The kind of a solution.
enum class SolutionType : int { stationary, timeDependent, eigenvalue, parametric, frequency };

// A solution of the solver library; the bridge reads its workspaces as the serializable base,
// which therefore comes first. Class id "Solution", with an empty raw record.
//
// Every operation records its call, the object first, and obeys an armed failure. Results that
// no setter gives are canned results of the operation's name ("Solution::getNU"), with these
// defaults: initialized, isComplex false; getType, getNU, getNGdofFull, getSolSize 0; sizeTList
// the t-list's length; getTag an empty list. Complex lists are canned as "re,im,re,im,...".
class TQSOLVER_API Solution : public vnbase::Serializable {
public:
    // The factory is the Java solution factory of the call; no reference to it is kept. The
    // t-list is the canned result of "Solution::getTList" at construction: one complex list per
    // entry, the entries separated by ";"; none without one.
    explicit Solution(jobject solutionFactory = nullptr);
    ~Solution() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    bool initialized() const;
    bool isComplex() const;
    int getMCase() const;
    void setMCase(int mcase);
    SolutionType getType() const;

    // Each copies the case and the parameter names and units into the target.
    void getClearedSolution(const std::shared_ptr<Solution>& target) const;
    void getSolutionMeta(const std::shared_ptr<Solution>& target) const;
    void copySolutionMetaTo(const std::shared_ptr<Solution>& target);

    // Each gives the full solution one pair of getNGdofFull() values, complex when isComplex().
    void getU(FullSol& full) const;
    void getU(FullSol& full, int solutionNumber, bool derivative) const;

    std::size_t getNU(std::size_t field) const;
    std::size_t getNGdofFull() const;
    std::size_t sizeTList() const;

    // Puts a new set in place that holds getSolSize() as the int "solsize".
    void getSize(std::shared_ptr<vnbase::Prop>& set) const;
    int getSolSize() const;
    // Puts the set that setExch stored in place; leaves it when none was stored.
    void getExch(std::shared_ptr<vnbase::Prop>& set) const;
    void setExch(std::shared_ptr<vnbase::Prop>& set);

    const std::vector<std::string>& getPName() const;
    const std::vector<std::string>& getPUnit() const;
    void setPNameDangerous(const std::vector<std::string>& names);
    void setPUnitDangerous(const std::vector<std::string>& units);

    const std::vector<Vector>& getTList() const;

    // setTagRe is only recorded.
    std::vector<std::complex<double>> getTag(int kind, std::size_t index) const;
    void setTagRe(int kind, std::size_t index, double value);

    // Blocks, static part and files. flush, migrateAcrossSolutionParts and defineBlockStored are
    // only recorded; setJsolution records the object and keeps no reference to it.
    // getNumBlocks is the canned result of its name, the length of blocks without one.
    std::size_t getNumBlocks() const;
    void flush(bool last);
    void connectSolData(std::shared_ptr<SolutionStatic> part);
    // The static part kept, a new one kept first when there is none.
    std::shared_ptr<SolutionStatic> getSolutionStatic();
    void migrateAcrossSolutionParts();
    void defineBlockStored(std::size_t block);
    void setJsolution(jobject javaSolution);
    std::string getClusterStorage() const;
    void setClusterStorage(std::string storage);
    // Entry i of blocks, and a new block made with false; std::out_of_range for an index that
    // names no entry of blocks, negative included.
    std::shared_ptr<SolutionBlockData>& getBlock(int i);
    std::shared_ptr<SolutionBlockData> getEmptyBlock(int i) const;
    // Records its arguments (the slot tree as its address) and keeps copies in lastInit.
    void init(SolutionType type, const std::vector<std::string>& names, const MultiTree<Array<int, 1>, 1>& slots,
              const Array<int, 1>& flags, int count, bool flag, double value);

    // What init received last.
    struct InitArguments {
        SolutionType type{};
        std::vector<std::string> names;
        MultiTree<Array<int, 1>, 1> slots;
        Array<int, 1> flags;
        int count = 0;
        bool flag = false;
        double value = 0;
    };
    InitArguments lastInit;

    long long solTag = 0;
    long long solStaticTag = 0;
    std::vector<long long> solBlockTags;
    std::vector<std::string> solBlockFilenames;
    std::string solFilename;
    std::string solStaticFilename;
    bool untrackedTmpFiles = false;
    std::vector<std::shared_ptr<SolutionBlockData>> blocks;

    bool finished = false;

    // Descriptions and settings. The reduced-order-model configuration is a stored text;
    // areStaticDofsUpdated is the canned result of its name, false by default; setTransform
    // stores the list in transform; getROMData gives the data that the solution keeps, made on
    // the first call.
    void setROMConfig(const std::string& config);
    std::string getROMConfig() const;
    bool areStaticDofsUpdated() const;
    void setTransform(const std::vector<std::string>& list);
    std::shared_ptr<ROMData> getROMData() const;

    // Read and written in place, without a call.
    std::string tDescr;
    std::string transVar;
    std::string eigDescr;
    std::string hasMpfParams;
    std::vector<std::string> loadCases;
    std::vector<std::string> transform;
    std::vector<int> libLoop;
    std::vector<bool> usedUtypes;

private:
    void copyMetaTo(Solution& target) const;
    std::size_t ngdof() const;

    std::string romConfig_;
    mutable std::shared_ptr<ROMData> romData_;

    int mcase_ = 0;
    std::vector<std::string> pname_;
    std::vector<std::string> punit_;
    std::shared_ptr<vnbase::Prop> exch_;
    std::vector<Vector> tList_;

    std::shared_ptr<SolutionStatic> static_;
    std::string clusterStorage_;
};
