#include "tqthermo/capeopenthermo.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <system_error>

using tqstub::cannedBool;
using tqstub::cannedNumber;

namespace {

// Records "CapeOpenThermo::name(args...)" (a member's object first), which throws when a failure
// is armed, and gives the recorded name, under which results are canned.
template <typename... Args>
std::string noted(const char* name, const Args&... args)
{
    std::string op = "CapeOpenThermo::";
    op += name;
    tqstub::record(op, args...);
    return op;
}

std::string cannedText(const std::string& op) { return tqstub::result(op).value_or(""); }

// The canned text with each "\uXXXX" as that wide character and every other byte as it is; an
// escape without four hex digits throws std::invalid_argument.
std::wstring cannedWide(const std::string& op)
{
    const std::string text = cannedText(op);
    std::wstring wide;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text.compare(k, 2, "\\u") != 0) {
            wide += static_cast<wchar_t>(static_cast<unsigned char>(text[k]));
            continue;
        }
        unsigned unit = 0;
        const char* digits = text.data() + k + 2;
        const char* end = text.data() + std::min(text.size(), k + 6);
        const auto [stop, error] = std::from_chars(digits, end, unit, 16);
        if (error != std::errc() || stop != digits + 4)
            throw std::invalid_argument("canned result of " + op + " has a bad escape");
        wide += static_cast<wchar_t>(unit);
        k += 5;
    }
    return wide;
}

}  // namespace

CapeOpenThermo::CapeOpenThermo(bool flag) { noted("CapeOpenThermo", this, flag); }

CapeOpenThermo::~CapeOpenThermo()
{
    try {
        noted("~CapeOpenThermo", this);
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

template <typename T>
std::shared_ptr<T> CapeOpenThermo::keep(const std::string& op, T value)
{
    auto result = std::make_shared<T>(std::move(value));
    std::lock_guard lock(mutex_);
    results_[op] = result;
    return result;
}

template <typename Key>
std::string CapeOpenThermo::stored(const std::map<Key, std::string>& values, const Key& key) const
{
    std::lock_guard lock(mutex_);
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::cannedTexts(const std::string& op)
{
    return keep(op, tqstub::cannedList<std::string>(op));
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::cannedTable(const std::string& op)
{
    return keep(op, tqstub::cannedRows<std::string>(op));
}

std::shared_ptr<std::vector<double>> CapeOpenThermo::cannedNumbers(const std::string& op)
{
    return keep(op, tqstub::cannedList<double>(op));
}

long CapeOpenThermo::resultShares(const std::string& op) const
{
    std::lock_guard lock(mutex_);
    const auto found = results_.find(op);
    return found == results_.end() ? 0 : found->second.use_count();
}

// Managers, packages and logs.

void CapeOpenThermo::cleanUp() { noted("cleanUp"); }

std::pair<std::wstring, std::wstring> CapeOpenThermo::initCapeOpenManagers(bool flag)
{
    noted("initCapeOpenManagers", this, flag);
    return {};
}

void CapeOpenThermo::clear() { noted("clear", this); }

int CapeOpenThermo::getNManagers() { return cannedNumber<int>(noted("getNManagers", this), 0); }

std::wstring CapeOpenThermo::getManagerData(int manager, const std::string& key)
{
    return cannedWide(noted("getManagerData", this, manager, key));
}

int CapeOpenThermo::getManagerIndex(const std::wstring& first, const std::wstring& second)
{
    return cannedNumber<int>(noted("getManagerIndex", this, first, second), 0);
}

bool CapeOpenThermo::isCapeOpenManager(int manager)
{
    return cannedBool(noted("isCapeOpenManager", this, manager), false);
}

int CapeOpenThermo::getNPackages(int manager) { return cannedNumber<int>(noted("getNPackages", this, manager), 0); }

std::wstring CapeOpenThermo::getPackageData(int manager, int package, const std::string& key)
{
    return cannedWide(noted("getPackageData", this, manager, package, key));
}

void CapeOpenThermo::createPackage(int manager, const std::string& first, const std::string& second)
{
    noted("createPackage", this, manager, first, second);
}

void CapeOpenThermo::createPackageFromFile(int manager, const std::string& first, const std::string& second)
{
    noted("createPackageFromFile", this, manager, first, second);
}

int CapeOpenThermo::createPackageFromPersistenceData(int manager, const std::wstring& first, const std::wstring& second)
{
    return cannedNumber<int>(noted("createPackageFromPersistenceData", this, manager, first, second), 0);
}

void CapeOpenThermo::clearPackageFromPersistenceData(int manager, const std::wstring& text)
{
    noted("clearPackageFromPersistenceData", this, manager, text);
}

void CapeOpenThermo::savePackage(int manager, int package, const std::string& text)
{
    noted("savePackage", this, manager, package, text);
}

void CapeOpenThermo::setPackageName(int manager, int package, const std::string& name)
{
    noted("setPackageName", this, manager, package, name);
}

void CapeOpenThermo::removePackage(int manager, int package) { noted("removePackage", this, manager, package); }

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getLog(int manager, int package)
{
    const std::string op = noted("getLog", this, manager, package);
    Texts log;
    {
        std::lock_guard lock(mutex_);
        const auto found = logs_.find({manager, package});
        if (found != logs_.end()) log = found->second;
    }
    return keep(op, std::move(log));
}

void CapeOpenThermo::clearLog(int manager, int package)
{
    noted("clearLog", this, manager, package);
    std::lock_guard lock(mutex_);
    logs_.erase({manager, package});
}

void CapeOpenThermo::addToLog(int manager, int package, const std::string& text)
{
    noted("addToLog", this, manager, package, text);
    std::lock_guard lock(mutex_);
    logs_[{manager, package}].push_back(text);
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::checkCalculator(int manager, int package)
{
    return cannedTable(noted("checkCalculator", this, manager, package));
}

// Compounds, phases and properties.

int CapeOpenThermo::getNPhases(int manager, int package)
{
    return cannedNumber<int>(noted("getNPhases", this, manager, package), 0);
}

int CapeOpenThermo::getNCompounds(int manager, int package)
{
    return cannedNumber<int>(noted("getNCompounds", this, manager, package), 0);
}

int CapeOpenThermo::getNProps(int manager, int package, const std::string& text)
{
    return cannedNumber<int>(noted("getNProps", this, manager, package, text), 0);
}

std::wstring CapeOpenThermo::getPhaseData(int manager, int package, int phase, const std::string& key)
{
    return cannedWide(noted("getPhaseData", this, manager, package, phase, key));
}

std::wstring CapeOpenThermo::getCompoundData(int manager, int package, int compound, const std::string& key)
{
    return cannedWide(noted("getCompoundData", this, manager, package, compound, key));
}

std::wstring CapeOpenThermo::getProp(int manager, int package, const std::string& text, int property)
{
    return cannedWide(noted("getProp", this, manager, package, text, property));
}

std::wstring CapeOpenThermo::getPropUnit(int manager, int package, const std::string& first, const std::string& second,
                                         const std::string& third)
{
    return cannedWide(noted("getPropUnit", this, manager, package, first, second, third));
}

std::wstring CapeOpenThermo::evalConstant(int manager, int package, const std::string& first, const std::string& second,
                                          const std::string& third)
{
    return cannedWide(noted("evalConstant", this, manager, package, first, second, third));
}

std::string CapeOpenThermo::getCompoundPropertyInfo(int manager, int package, const std::string& first,
                                                    const std::string& second)
{
    return cannedText(noted("getCompoundPropertyInfo", this, manager, package, first, second));
}

std::string CapeOpenThermo::getCompoundPropertyCorrelationComment(int manager, int package, const std::string& first,
                                                                  const std::string& second, const std::string& third)
{
    return cannedText(noted("getCompoundPropertyCorrelationComment", this, manager, package, first, second, third));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getCompounds(int manager, int package)
{
    return cannedTexts(noted("getCompounds", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getPhases(int manager, int package)
{
    return cannedTexts(noted("getPhases", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getCompoundRealProperties(int manager, int package)
{
    return cannedTexts(noted("getCompoundRealProperties", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getCompoundStringProperties(int manager, int package)
{
    return cannedTexts(noted("getCompoundStringProperties", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getAllCompounds(int manager, const std::string& text)
{
    return cannedTexts(noted("getAllCompounds", this, manager, text));
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::getAllowedCompoundCorrelationProperties(int manager, int package)
{
    return cannedTable(noted("getAllowedCompoundCorrelationProperties", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::getAllCompoundsInformation(int manager, const std::string& text,
                                                                                  const Texts& keys)
{
    return cannedTable(noted("getAllCompoundsInformation", this, manager, text, keys));
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::getOneTwoPhaseFunctions(int manager, int package,
                                                                               const std::string& text,
                                                                               const std::vector<int>& first,
                                                                               const std::vector<int>& second)
{
    return cannedTable(noted("getOneTwoPhaseFunctions", this, manager, package, text, first, second));
}

std::shared_ptr<CapeOpenThermo::Table> CapeOpenThermo::getFlashFunNameUnitDescr(
    int manager, int package, const Texts& first, const Texts& second, const Texts& third, const std::string& t1,
    const std::string& t2, const std::string& t3, const std::string& t4, const std::string& t5, const std::string& t6)
{
    return cannedTable(
        noted("getFlashFunNameUnitDescr", this, manager, package, first, second, third, t1, t2, t3, t4, t5, t6));
}

std::shared_ptr<std::vector<double>> CapeOpenThermo::getTDepProperyLimits(int manager, int package,
                                                                          const std::string& first,
                                                                          const std::string& second)
{
    return cannedNumbers(noted("getTDepProperyLimits", this, manager, package, first, second));
}

void CapeOpenThermo::addCompounds(int manager, int package, const std::string& text, const Texts& compounds)
{
    noted("addCompounds", this, manager, package, text, compounds);
}

void CapeOpenThermo::removeCompounds(int manager, int package, const Texts& compounds)
{
    noted("removeCompounds", this, manager, package, compounds);
}

void CapeOpenThermo::setPhases(int manager, int package, const Texts& first, const Texts& second)
{
    noted("setPhases", this, manager, package, first, second);
}

bool CapeOpenThermo::isPhaseEquilibriumSupported(int manager, int package, const Texts& first, const Texts& second,
                                                 const std::string& text)
{
    return cannedBool(noted("isPhaseEquilibriumSupported", this, manager, package, first, second, text), false);
}

// Models and binary parameters.

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getAllModels(int manager)
{
    return cannedTexts(noted("getAllModels", this, manager));
}

std::string CapeOpenThermo::getModel(int manager, int package)
{
    noted("getModel", this, manager, package);
    return stored(models_, Package{manager, package});
}

void CapeOpenThermo::setModel(int manager, int package, const std::string& model)
{
    noted("setModel", this, manager, package, model);
    std::lock_guard lock(mutex_);
    models_[{manager, package}] = model;
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getAllowedModelParams(int manager, int package)
{
    return cannedTexts(noted("getAllowedModelParams", this, manager, package));
}

std::string CapeOpenThermo::getModelParamValue(int manager, int package, const std::string& parameter)
{
    noted("getModelParamValue", this, manager, package, parameter);
    return stored(modelParams_, std::tuple(manager, package, parameter));
}

void CapeOpenThermo::setModelParam(int manager, int package, const std::string& parameter, const std::string& value)
{
    noted("setModelParam", this, manager, package, parameter, value);
    std::lock_guard lock(mutex_);
    modelParams_[{manager, package, parameter}] = value;
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getAllowedModelParamValues(int manager, int package,
                                                                                  const std::string& parameter)
{
    return cannedTexts(noted("getAllowedModelParamValues", this, manager, package, parameter));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getAllBinaryParameterTypes(int manager, int package)
{
    return cannedTexts(noted("getAllBinaryParameterTypes", this, manager, package));
}

std::shared_ptr<CapeOpenThermo::Texts> CapeOpenThermo::getUsedBinaryParameterTypes(int manager, int package)
{
    return cannedTexts(noted("getUsedBinaryParameterTypes", this, manager, package));
}

std::string CapeOpenThermo::getBinaryParameterTypeUnitOfMeasure(int manager, int package, const std::string& type)
{
    return cannedText(noted("getBinaryParameterTypeUnitOfMeasure", this, manager, package, type));
}

bool CapeOpenThermo::isBinaryParameterTypeSymmetric(int manager, int package, const std::string& type)
{
    return cannedBool(noted("isBinaryParameterTypeSymmetric", this, manager, package, type), false);
}

bool CapeOpenThermo::isBinaryParameterTypeDiagonal(int manager, int package, const std::string& type)
{
    return cannedBool(noted("isBinaryParameterTypeDiagonal", this, manager, package, type), false);
}

bool CapeOpenThermo::isBinaryParameterTypeRequired(int manager, int package, const std::string& type)
{
    return cannedBool(noted("isBinaryParameterTypeRequired", this, manager, package, type), false);
}

std::string CapeOpenThermo::getBinaryParameter(int manager, int package, const std::string& first,
                                               const std::string& second, const std::string& third)
{
    noted("getBinaryParameter", this, manager, package, first, second, third);
    return stored(binaryParams_, std::tuple(manager, package, first, second, third));
}

void CapeOpenThermo::setBinaryParameter(int manager, int package, const std::string& first, const std::string& second,
                                        const std::string& third, const std::string& value)
{
    noted("setBinaryParameter", this, manager, package, first, second, third, value);
    std::lock_guard lock(mutex_);
    binaryParams_[{manager, package, first, second, third}] = value;
}
