#pragma once

#include "tqthermo/export.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The thermodynamics component of one Java handle: its property-package managers and their
// packages. Every member records its call as "CapeOpenThermo::member(object, arguments...)" before
// it answers, so that an armed failure fires on it. Results are canned ("CapeOpenThermo::member"):
// counts 0, truth values false, texts "" and lists empty by default; a wide text is canned with the
// recorder's escapes ("\u20AC"), a list as "a,b", a table as "a,b;c". Logs, models, model
// parameter values and binary parameter values are real state, read back by their getters. Each
// list, table and number result is a new vector that the object also keeps until the member's
// next call on it.
class TQTHERMO_API CapeOpenThermo {
public:
    using Texts = std::vector<std::string>;
    using Table = std::vector<std::vector<std::string>>;

    explicit CapeOpenThermo(bool flag);
    // Records "CapeOpenThermo::~CapeOpenThermo"; never throws.
    ~CapeOpenThermo();
    CapeOpenThermo(const CapeOpenThermo&) = delete;
    CapeOpenThermo& operator=(const CapeOpenThermo&) = delete;

    // Managers, packages and logs.
    static void cleanUp();
    // Two empty texts.
    std::pair<std::wstring, std::wstring> initCapeOpenManagers(bool flag);
    void clear();
    int getNManagers();
    std::wstring getManagerData(int manager, const std::string& key);
    int getManagerIndex(const std::wstring& first, const std::wstring& second);
    bool isCapeOpenManager(int manager);
    int getNPackages(int manager);
    std::wstring getPackageData(int manager, int package, const std::string& key);
    void createPackage(int manager, const std::string& first, const std::string& second);
    void createPackageFromFile(int manager, const std::string& first, const std::string& second);
    int createPackageFromPersistenceData(int manager, const std::wstring& first, const std::wstring& second);
    void clearPackageFromPersistenceData(int manager, const std::wstring& text);
    void savePackage(int manager, int package, const std::string& text);
    void setPackageName(int manager, int package, const std::string& name);
    void removePackage(int manager, int package);
    // The texts added to the package's log since it was last cleared, in order.
    std::shared_ptr<Texts> getLog(int manager, int package);
    void clearLog(int manager, int package);
    void addToLog(int manager, int package, const std::string& text);
    std::shared_ptr<Table> checkCalculator(int manager, int package);

    // Compounds, phases and properties.
    int getNPhases(int manager, int package);
    int getNCompounds(int manager, int package);
    int getNProps(int manager, int package, const std::string& text);
    std::wstring getPhaseData(int manager, int package, int phase, const std::string& key);
    std::wstring getCompoundData(int manager, int package, int compound, const std::string& key);
    std::wstring getProp(int manager, int package, const std::string& text, int property);
    std::wstring getPropUnit(int manager, int package, const std::string& first, const std::string& second,
                             const std::string& third);
    std::wstring evalConstant(int manager, int package, const std::string& first, const std::string& second,
                              const std::string& third);
    std::string getCompoundPropertyInfo(int manager, int package, const std::string& first, const std::string& second);
    std::string getCompoundPropertyCorrelationComment(int manager, int package, const std::string& first,
                                                      const std::string& second, const std::string& third);
    std::shared_ptr<Texts> getCompounds(int manager, int package);
    std::shared_ptr<Texts> getPhases(int manager, int package);
    std::shared_ptr<Texts> getCompoundRealProperties(int manager, int package);
    std::shared_ptr<Texts> getCompoundStringProperties(int manager, int package);
    std::shared_ptr<Texts> getAllCompounds(int manager, const std::string& text);
    std::shared_ptr<Table> getAllowedCompoundCorrelationProperties(int manager, int package);
    std::shared_ptr<Table> getAllCompoundsInformation(int manager, const std::string& text, const Texts& keys);
    std::shared_ptr<Table> getOneTwoPhaseFunctions(int manager, int package, const std::string& text,
                                                   const std::vector<int>& first, const std::vector<int>& second);
    std::shared_ptr<Table> getFlashFunNameUnitDescr(int manager, int package, const Texts& first, const Texts& second,
                                                    const Texts& third, const std::string& t1, const std::string& t2,
                                                    const std::string& t3, const std::string& t4,
                                                    const std::string& t5, const std::string& t6);
    // Canned as comma-separated numbers.
    std::shared_ptr<std::vector<double>> getTDepProperyLimits(int manager, int package, const std::string& first,
                                                              const std::string& second);
    void addCompounds(int manager, int package, const std::string& text, const Texts& compounds);
    void removeCompounds(int manager, int package, const Texts& compounds);
    void setPhases(int manager, int package, const Texts& first, const Texts& second);
    bool isPhaseEquilibriumSupported(int manager, int package, const Texts& first, const Texts& second,
                                     const std::string& text);

    // Models and binary parameters.
    std::shared_ptr<Texts> getAllModels(int manager);
    // The model last set for the package, "" before.
    std::string getModel(int manager, int package);
    void setModel(int manager, int package, const std::string& model);
    std::shared_ptr<Texts> getAllowedModelParams(int manager, int package);
    // The value last set for the package's parameter, "" before.
    std::string getModelParamValue(int manager, int package, const std::string& parameter);
    void setModelParam(int manager, int package, const std::string& parameter, const std::string& value);
    std::shared_ptr<Texts> getAllowedModelParamValues(int manager, int package, const std::string& parameter);
    std::shared_ptr<Texts> getAllBinaryParameterTypes(int manager, int package);
    std::shared_ptr<Texts> getUsedBinaryParameterTypes(int manager, int package);
    std::string getBinaryParameterTypeUnitOfMeasure(int manager, int package, const std::string& type);
    bool isBinaryParameterTypeSymmetric(int manager, int package, const std::string& type);
    bool isBinaryParameterTypeDiagonal(int manager, int package, const std::string& type);
    bool isBinaryParameterTypeRequired(int manager, int package, const std::string& type);
    // The value last set under the three texts for the package, "" before.
    std::string getBinaryParameter(int manager, int package, const std::string& first, const std::string& second,
                                   const std::string& third);
    void setBinaryParameter(int manager, int package, const std::string& first, const std::string& second,
                            const std::string& third, const std::string& value);

    // Test control: the owners of the result that the member op ("CapeOpenThermo::getLog") last
    // returned from this object, its own share included; 0 before any.
    long resultShares(const std::string& op) const;

private:
    using Package = std::pair<int, int>;

    // A new shared result, kept as the latest of op.
    template <typename T>
    std::shared_ptr<T> keep(const std::string& op, T value);
    // The canned result of op, kept.
    std::shared_ptr<Texts> cannedTexts(const std::string& op);
    std::shared_ptr<Table> cannedTable(const std::string& op);
    std::shared_ptr<std::vector<double>> cannedNumbers(const std::string& op);
    // The text stored under key in values, "" when there is none.
    template <typename Key>
    std::string stored(const std::map<Key, std::string>& values, const Key& key) const;

    mutable std::mutex mutex_;
    std::map<Package, Texts> logs_;
    std::map<Package, std::string> models_;
    std::map<std::tuple<int, int, std::string>, std::string> modelParams_;
    std::map<std::tuple<int, int, std::string, std::string, std::string>, std::string> binaryParams_;
    std::map<std::string, std::shared_ptr<const void>> results_;
};
