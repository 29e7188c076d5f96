#include "tqutil/vncadconnection.h"

#include "tqutil/exception.h"
#include "tqutil/vnlib.h"

#include <stdexcept>

namespace {

constexpr const char* vncadconnectionSource = "vncadconnection";

[[noreturn]] void unsupported(const char* operation, int line)
{
    throw vnbase::Exception(vncadconnectionSource, line, "Unsupported_operation",
                            std::string(operation) + " not supported by this implementation of the CAD interface.");
}

void setOption(void (*entry)(int), const char* operation, int value, int line)
{
    if (entry == nullptr)
        unsupported(operation, line);
    entry(value);
}

template <typename F>
void require(F entry, int line)
{
    if (entry == nullptr)
        throw vnbase::Exception(vncadconnectionSource, line, "TOLVEX_assertion_failure");
}

void appendPacked(const wchar_t* packed, std::vector<std::wstring>& list)
{
    while (packed != nullptr && *packed != L'\0') {
        list.emplace_back(packed);
        packed += list.back().size() + 1;
    }
}

// The elements' addresses in order; a null array for an empty list.
class TextArray {
public:
    explicit TextArray(const std::vector<std::wstring>& list, std::size_t count)
    {
        m_texts.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_texts.push_back(list[i].c_str());
    }
    const wchar_t* const* data() const { return m_texts.empty() ? nullptr : m_texts.data(); }
    int count() const { return static_cast<int>(m_texts.size()); }

private:
    std::vector<const wchar_t*> m_texts;
};

std::wstring vncadconnectionCopied(const wchar_t* text, const char* entry)
{
    if (text == nullptr)
        throw std::logic_error(std::string("The CAD interface answered ") + entry + " with a null text.");
    return text;
}

// One NUL-ended string of a parameter reply, moving past its NUL.
std::wstring nextField(const wchar_t*& at)
{
    std::wstring field(at);
    at += field.size() + 1;
    return field;
}

}  // namespace

template <typename F>
bool VnCadConnection::lookUp(F& slot, const char* name)
{
    try {
        m_library->resolve(slot, name);
        return true;
    } catch (...) {
        slot = nullptr;
        return false;
    }
}

VnCadConnection::VnCadConnection(const std::string& library)
{
    try {
        m_library = std::make_shared<vnbase::VnLib>(library, true);
    } catch (...) {
        return;
    }
    if (!lookUp(m_getInterfaceName, "getInterfaceName"))
        return;
    lookUp(m_queryFeatureVersion, "queryFeatureVersion");
    lookUp(m_queryFeatureType, "queryFeatureType");
    lookUp(m_getConfigurationProperties, "getConfigurationProperties");
    lookUp(m_selectDocument, "selectDocument");
    lookUp(m_getActiveDocument, "getActiveDocument");
    if (!lookUp(m_setEquations, "setEquations") || !lookUp(m_getGeomUnit, "getGeomUnit"))
        return;
    lookUp(m_setCompat, "setCompat");
    lookUp(m_setObjectTypeFilter, "setObjectTypeFilter");
    lookUp(m_setAssocFlags, "setAssocFlags");
    lookUp(m_setMaterialProps, "setMaterialProps");
    lookUp(m_exportModel3, "exportModel3");
    lookUp(m_exportModel2, "exportModel2");
    lookUp(m_exportModel, "exportModel");
    if (!lookUp(m_getLastError, "getLastError"))
        return;
    lookUp(m_getLastWarnings, "getLastWarnings");
    lookUp(m_getLastErrorDetails, "getLastErrorDetails");
    lookUp(m_terminateSK, "terminateSK");
    lookUp(m_getParameterInfo, "getParameterInfo");
    lookUp(m_openModel, "openModel");
    lookUp(m_saveModel, "saveModel");
    lookUp(m_close, "close");
    lookUp(m_quit, "quit");
    lookUp(m_setTempDir, "setTempDir");
}

VnCadConnection::~VnCadConnection() = default;

bool VnCadConnection::hasExport() const
{
    return m_exportModel != nullptr || m_exportModel2 != nullptr || m_exportModel3 != nullptr;
}

std::wstring VnCadConnection::getInterfaceName()
{
    if (m_getInterfaceName == nullptr || m_setEquations == nullptr || m_openModel == nullptr ||
        m_getLastError == nullptr || !hasExport())
        return {};
    // The library keeps the name valid across the version calls.
    const wchar_t* name = m_getInterfaceName();
    if (name == nullptr)
        return {};
    initVersionInfo();
    if (!hasExport())
        return {};
    if (queryFeatureType(L"tolvexVersion") != L"TOLVEX55")
        throw vnbase::Exception(vncadconnectionSource, __LINE__, "Unsupported_operation", std::string("Incorrect version"));
    return name;
}

void VnCadConnection::initVersionInfo()
{
    if (m_versionsRead)
        return;
    m_versionsRead = true;
    m_geomUnitVersion = queryFeatureVersion(L"getGeomUnit");
    m_parameterInfoVersion = queryFeatureVersion(L"getParameterInfo");
    m_exportModelVersion = queryFeatureVersion(L"exportModel");
    if (m_exportModelVersion > 0) {
        if (m_exportModelVersion < 2)
            m_exportModel2 = nullptr;
        if (m_exportModelVersion < 3)
            m_exportModel3 = nullptr;
    }
    m_lastWarningsVersion = queryFeatureVersion(L"getLastWarnings");
    if (m_lastWarningsVersion <= 0)
        m_getLastWarnings = nullptr;
    m_lastErrorDetailsVersion = queryFeatureVersion(L"getLastErrorDetails");
    if (m_lastErrorDetailsVersion <= 0)
        m_getLastErrorDetails = nullptr;
}

int VnCadConnection::queryFeatureVersion(const std::wstring& feature)
{
    return m_queryFeatureVersion != nullptr ? m_queryFeatureVersion(feature.c_str()) : 0;
}

std::wstring VnCadConnection::queryFeatureType(const std::wstring& feature)
{
    if (m_queryFeatureType == nullptr)
        return {};
    return vncadconnectionCopied(m_queryFeatureType(feature.c_str()), "queryFeatureType");
}

void VnCadConnection::getConfigurationProperties(std::vector<std::wstring>& list)
{
    require(m_getConfigurationProperties, __LINE__);
    appendPacked(m_getConfigurationProperties(), list);
}

bool VnCadConnection::selectDocument(const std::vector<std::wstring>& list)
{
    require(m_selectDocument, __LINE__);
    const TextArray documents(list, list.size());
    return m_selectDocument(documents.count(), documents.data()) != 0;
}

void VnCadConnection::getActiveDocument(bool flag, std::vector<std::wstring>& list)
{
    require(m_getActiveDocument, __LINE__);
    appendPacked(m_getActiveDocument(flag ? 1 : 0), list);
}

bool VnCadConnection::setEquations(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values)
{
    require(m_setEquations, __LINE__);
    if (values.size() < names.size())
        throw vnbase::Exception(vncadconnectionSource, __LINE__, "TOLVEX_assertion_failure",
                                "setEquations: values are missing, " + std::to_string(values.size()) +
                                    " values for " + std::to_string(names.size()) + " names.");
    const TextArray nameArray(names, names.size());
    const TextArray valueArray(values, names.size());
    return m_setEquations(nameArray.count(), nameArray.data(), valueArray.data()) != 0;
}

std::wstring VnCadConnection::getGeomUnit(int kind)
{
    if (m_getGeomUnit == nullptr)
        unsupported("getGeomUnit", __LINE__);
    if (kind == 2 && m_geomUnitVersion < 2)
        return L"deg";
    return vncadconnectionCopied(m_getGeomUnit(kind), "getGeomUnit");
}

void VnCadConnection::setCompat(int value) { setOption(m_setCompat, "setCompat", value, __LINE__); }

void VnCadConnection::setObjectTypeFilter(int value)
{
    setOption(m_setObjectTypeFilter, "setObjectTypeFilter", value, __LINE__);
}

void VnCadConnection::setAssocFlags(int value) { setOption(m_setAssocFlags, "setAssocFlags", value, __LINE__); }

void VnCadConnection::setMaterialProps(int value) { setOption(m_setMaterialProps, "setMaterialProps", value, __LINE__); }

bool VnCadConnection::usesCadIdsFile() const { return m_exportModel2 != nullptr || m_exportModel3 != nullptr; }

void VnCadConnection::exportModel(std::vector<std::wstring>& list, const std::wstring& target, bool flag)
{
    if (!hasExport())
        throw vnbase::Exception(vncadconnectionSource, __LINE__, "TOLVEX_assertion_failure");
    const wchar_t* exported = nullptr;
    if (m_exportModel3 != nullptr)
        exported = m_exportModel3(target.c_str(), flag ? 1 : 0);
    else if (m_exportModel2 != nullptr)
        exported = m_exportModel2(target.c_str());
    else
        exported = m_exportModel();
    appendPacked(exported, list);
}

bool VnCadConnection::getParameterInfo(const std::vector<std::wstring>& names, std::vector<std::wstring>& first,
                                       std::vector<std::wstring>& second, std::vector<std::wstring>& third,
                                       std::vector<std::wstring>& fourth, std::wstring& message)
{
    if (m_getParameterInfo == nullptr || m_parameterInfoVersion <= 0)
        return false;
    std::wstring request;
    for (const std::wstring& name : names) {
        if (!name.empty())
            request.append(name).push_back(L'\0');
    }
    request.push_back(L'\0');
    static const wchar_t noMessage[] = L"";
    const wchar_t* answer = noMessage;
    const wchar_t* reply = m_getParameterInfo(names.empty() ? nullptr : request.c_str(), &answer);
    message.clear();
    if (answer != nullptr)
        message = answer;
    if (reply == nullptr)
        return false;
    while (*reply != L'\0') {
        first.push_back(nextField(reply));
        second.push_back(nextField(reply));
        third.push_back(nextField(reply));
        fourth.push_back(m_parameterInfoVersion >= 2 ? nextField(reply) : std::wstring(L"0"));
    }
    return true;
}

void VnCadConnection::terminate()
{
    if (m_terminateSK != nullptr)
        m_terminateSK();
}

bool VnCadConnection::openModel(const std::wstring& model)
{
    require(m_openModel, __LINE__);
    return m_openModel(model.c_str()) != 0;
}

bool VnCadConnection::saveModel(const std::wstring& model)
{
    if (m_saveModel == nullptr)
        unsupported("saveModel", __LINE__);
    return m_saveModel(model.c_str()) != 0;
}

bool VnCadConnection::close()
{
    if (m_close == nullptr)
        unsupported("close", __LINE__);
    return m_close() != 0;
}

bool VnCadConnection::quit()
{
    if (m_quit == nullptr)
        unsupported("quit", __LINE__);
    return m_quit() != 0;
}

bool VnCadConnection::setTempDir(const std::wstring& directory)
{
    return m_setTempDir == nullptr || m_setTempDir(directory.c_str()) != 0;
}

void VnCadConnection::getLastWarnings(std::vector<std::wstring>& list)
{
    list.clear();
    if (m_getLastWarnings != nullptr)
        appendPacked(m_getLastWarnings(), list);
}

void VnCadConnection::getLastErrorDetails(std::vector<std::wstring>& list)
{
    list.clear();
    if (m_getLastErrorDetails != nullptr)
        appendPacked(m_getLastErrorDetails(), list);
}

std::wstring VnCadConnection::getLastError()
{
    const wchar_t* text = m_getLastError != nullptr ? m_getLastError() : nullptr;
    return text != nullptr ? text : L"";
}
