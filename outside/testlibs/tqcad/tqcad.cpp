// A recording stand-in of a CAD interface library. Every call is recorded with its arguments.
// Answers: a canned result of the recorder for the entry when one is set (packed lists written
// with '|' between elements, "<null>" for a null text), else the defaults below; TQCAD_NULLS
// (entry names) makes those entries answer null. "tolvexVersion" has the type TQCAD_TOLVEXVERSION ("TOLVEX55" when unset);
// feature versions come from TQCAD_VERSIONS ("exportModel=2,getLastWarnings=0"), 1 for a
// feature not listed. Texts stay valid until the next call, the interface name until the next
// call of its entry. TQCAD_WITHOUT_<entry> leaves the entry out.

#include "stubkit/recorder.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring answer;  // the last text handed out
std::wstring name;    // the interface name

bool listed(const char* variable, const std::string& entry)
{
    const char* names = std::getenv(variable);
    std::istringstream list(names != nullptr ? names : "");
    for (std::string item; std::getline(list, item, ',');)
        if (item == entry)
            return true;
    return false;
}

std::wstring widened(const std::string& bytes)
{
    std::wstring out;
    for (const char c : bytes)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

[[maybe_unused]] int versionOf(const std::string& feature)
{
    const char* versions = std::getenv("TQCAD_VERSIONS");
    std::istringstream list(versions != nullptr ? versions : "");
    for (std::string item; std::getline(list, item, ',');) {
        const std::size_t equals = item.find('=');
        if (equals != std::string::npos && item.substr(0, equals) == feature)
            return std::atoi(item.c_str() + equals + 1);
    }
    return 1;
}

// The canned text or the default, kept in the answer buffer; null when the entry is nulled.
const wchar_t* text(const std::string& entry, const std::wstring& fallback, std::wstring& buffer = answer)
{
    if (listed("TQCAD_NULLS", entry))
        return nullptr;
    const auto canned = tqstub::result(entry);
    if (canned && *canned == "<null>")
        return nullptr;
    buffer = canned ? widened(*canned) : fallback;
    return buffer.c_str();
}

// Elements separated by '|' in the canned form, each ended by a NUL, then one more NUL.
const wchar_t* packed(const std::string& entry, const std::string& fallback)
{
    if (listed("TQCAD_NULLS", entry))
        return nullptr;
    const auto canned = tqstub::result(entry);
    if (canned && *canned == "<null>")
        return nullptr;
    answer = widened(canned ? *canned : fallback);
    for (wchar_t& c : answer)
        if (c == L'|')
            c = L'\0';
    answer.push_back(L'\0');
    answer.push_back(L'\0');
    return answer.c_str();
}

int number(const std::string& entry, int fallback)
{
    const auto canned = tqstub::result(entry);
    return canned ? std::atoi(canned->c_str()) : fallback;
}

std::wstring wide(const wchar_t* text) { return text != nullptr ? text : L"<null>"; }

std::vector<std::wstring> texts(int count, const wchar_t* const* array)
{
    std::vector<std::wstring> out;
    for (int i = 0; array != nullptr && i < count; ++i)
        out.push_back(wide(array[i]));
    return out;
}

// The elements of a packed list, "null" for a null one.
[[maybe_unused]] std::string packedForm(const wchar_t* list)
{
    if (list == nullptr)
        return "null";
    std::string out = "[";
    for (const wchar_t* at = list; *at != L'\0'; at += std::wstring(at).size() + 1) {
        if (out.size() > 1)
            out += ' ';
        tqstub::detail::appendWide(out, at);
    }
    return out + "]";
}

}  // namespace

#define TQCAD_API extern "C" __attribute__((visibility("default")))

TQCAD_API const wchar_t* getInterfaceName()
{
    tqstub::record("getInterfaceName");
    return text("getInterfaceName", L"Test CAD", name);
}

#ifndef TQCAD_WITHOUT_queryFeatureVersion
TQCAD_API int queryFeatureVersion(const wchar_t* feature)
{
    tqstub::record("queryFeatureVersion", wide(feature));
    std::string wanted;
    tqstub::detail::appendWide(wanted, wide(feature));
    return versionOf(wanted);
}
#endif

#ifndef TQCAD_WITHOUT_queryFeatureType
TQCAD_API const wchar_t* queryFeatureType(const wchar_t* feature)
{
    tqstub::record("queryFeatureType", wide(feature));
    if (wide(feature) == L"tolvexVersion") {
        const char* version = std::getenv("TQCAD_TOLVEXVERSION");
        return text("queryFeatureType", version != nullptr ? widened(version) : L"TOLVEX55");
    }
    return text("queryFeatureType", L"type of " + wide(feature));
}
#endif

#ifndef TQCAD_WITHOUT_getConfigurationProperties
TQCAD_API const wchar_t* getConfigurationProperties()
{
    tqstub::record("getConfigurationProperties");
    return packed("getConfigurationProperties", "units=mm|precision=high");
}
#endif

#ifndef TQCAD_WITHOUT_selectDocument
TQCAD_API int selectDocument(int count, const wchar_t* const* documents)
{
    tqstub::record("selectDocument", count, documents == nullptr ? "null" : "array", texts(count, documents));
    return number("selectDocument", 1);
}
#endif

#ifndef TQCAD_WITHOUT_getActiveDocument
TQCAD_API const wchar_t* getActiveDocument(int flag)
{
    tqstub::record("getActiveDocument", flag);
    return packed("getActiveDocument", "part.prt|/models");
}
#endif

TQCAD_API int setEquations(int count, const wchar_t* const* names, const wchar_t* const* values)
{
    tqstub::record("setEquations", count, names == nullptr ? "null" : "array", values == nullptr ? "null" : "array",
                   texts(count, names), texts(count, values));
    return number("setEquations", 1);
}

#ifndef TQCAD_WITHOUT_getGeomUnit
TQCAD_API const wchar_t* getGeomUnit(int kind)
{
    tqstub::record("getGeomUnit", kind);
    return text("getGeomUnit", kind == 2 ? L"rad" : L"mm");
}
#endif

#define TQCAD_OPTION(entry)                  \
    TQCAD_API void entry(int value) { tqstub::record(#entry, value); }
#ifndef TQCAD_WITHOUT_setCompat
TQCAD_OPTION(setCompat)
#endif
#ifndef TQCAD_WITHOUT_setObjectTypeFilter
TQCAD_OPTION(setObjectTypeFilter)
#endif
#ifndef TQCAD_WITHOUT_setAssocFlags
TQCAD_OPTION(setAssocFlags)
#endif
#ifndef TQCAD_WITHOUT_setMaterialProps
TQCAD_OPTION(setMaterialProps)
#endif

#ifndef TQCAD_WITHOUT_exportModel
TQCAD_API const wchar_t* exportModel()
{
    tqstub::record("exportModel");
    return packed("exportModel", "model.x_t");
}
#endif

#ifndef TQCAD_WITHOUT_exportModel2
TQCAD_API const wchar_t* exportModel2(const wchar_t* target)
{
    tqstub::record("exportModel2", wide(target));
    return packed("exportModel2", "model.x_t|model.ids");
}
#endif

#ifndef TQCAD_WITHOUT_exportModel3
TQCAD_API const wchar_t* exportModel3(const wchar_t* target, int flag)
{
    tqstub::record("exportModel3", wide(target), flag);
    return packed("exportModel3", "model.x_t|model.ids");
}
#endif

#ifndef TQCAD_WITHOUT_getParameterInfo
// One record per requested name: the name, "value of " and the name, "mm", and with a version of
// 2 or more for "getParameterInfo" a fourth field "driven". The message is the canned result of
// "getParameterInfo.message" when one is set; otherwise the message pointer is left alone.
TQCAD_API const wchar_t* getParameterInfo(const wchar_t* request, const wchar_t** message)
{
    tqstub::record("getParameterInfo", packedForm(request), message != nullptr && *message != nullptr &&
                                                                **message == L'\0');
    static std::wstring messageText;
    if (const auto canned = tqstub::result("getParameterInfo.message")) {
        messageText = widened(*canned);
        *message = messageText.c_str();
    }
    if (listed("TQCAD_NULLS", "getParameterInfo"))
        return nullptr;
    if (const auto canned = tqstub::result("getParameterInfo"))
        return packed("getParameterInfo", *canned);
    const bool fourFields = versionOf("getParameterInfo") >= 2;
    answer.clear();
    for (const wchar_t* at = request; at != nullptr && *at != L'\0'; at += std::wstring(at).size() + 1) {
        for (const std::wstring& field : {std::wstring(at), L"value of " + std::wstring(at), std::wstring(L"mm")})
            answer.append(field).push_back(L'\0');
        if (fourFields)
            answer.append(L"driven").push_back(L'\0');
    }
    answer.push_back(L'\0');
    return answer.c_str();
}
#endif

TQCAD_API const wchar_t* getLastError()
{
    tqstub::record("getLastError");
    return text("getLastError", L"no error");
}

#ifndef TQCAD_WITHOUT_getLastWarnings
TQCAD_API const wchar_t* getLastWarnings()
{
    tqstub::record("getLastWarnings");
    return packed("getLastWarnings", "warning 1|warning 2");
}
#endif

#ifndef TQCAD_WITHOUT_getLastErrorDetails
TQCAD_API const wchar_t* getLastErrorDetails()
{
    tqstub::record("getLastErrorDetails");
    return packed("getLastErrorDetails", "detail 1");
}
#endif

#ifndef TQCAD_WITHOUT_terminateSK
TQCAD_API void terminateSK() { tqstub::record("terminateSK"); }
#endif

TQCAD_API int openModel(const wchar_t* model)
{
    tqstub::record("openModel", wide(model));
    return number("openModel", 1);
}

#ifndef TQCAD_WITHOUT_saveModel
TQCAD_API int saveModel(const wchar_t* model)
{
    tqstub::record("saveModel", wide(model));
    return number("saveModel", 1);
}
#endif

#ifndef TQCAD_WITHOUT_close
// Exported as "close" under another C++ name, so that it does not clash with the C library's.
TQCAD_API int closeModel() __asm__("close");
TQCAD_API int closeModel()
{
    tqstub::record("close");
    return number("close", 1);
}
#endif

#ifndef TQCAD_WITHOUT_quit
TQCAD_API int quit()
{
    tqstub::record("quit");
    return number("quit", 1);
}
#endif

#ifndef TQCAD_WITHOUT_setTempDir
TQCAD_API int setTempDir(const wchar_t* directory)
{
    tqstub::record("setTempDir", wide(directory));
    return number("setTempDir", 1);
}
#endif
