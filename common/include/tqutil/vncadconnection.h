#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>
#include <string>
#include <vector>

namespace vnbase {
class VnLib;
}

// One connection to the interface library of a CAD program, opened at run time by name or path
// and driven through its exported entry points. Construction never fails: a library that cannot
// be opened, or lacks a required entry, gives an empty interface name. Texts exchanged with the
// library are NUL-ended wide strings; what it returns stays its own and is copied at once.
// Packed lists are wide strings each ended by a NUL, the list by one more NUL.
// Not for concurrent use: the version handshake rewrites entries.
class TQUTIL_API VnCadConnection {
public:
    explicit VnCadConnection(const std::string& library);
    ~VnCadConnection();
    VnCadConnection(const VnCadConnection&) = delete;
    VnCadConnection& operator=(const VnCadConnection&) = delete;

    // The library's name after the version handshake; empty when the library lacks a required
    // entry or answers null. "Unsupported_operation" ("Incorrect version") when its
    // "tolvexVersion" type is not "TOLVEX55".
    std::wstring getInterfaceName();
    // Reads the feature versions once and disables the entries they rule out.
    void initVersionInfo();

    // 0 when the entry is missing.
    int queryFeatureVersion(const std::wstring& feature);
    // Empty when the entry is missing.
    std::wstring queryFeatureType(const std::wstring& feature);
    // Append to the list; "TOLVEX_assertion_failure" when the entry is missing.
    void getConfigurationProperties(std::vector<std::wstring>& list);
    bool selectDocument(const std::vector<std::wstring>& list);
    void getActiveDocument(bool flag, std::vector<std::wstring>& list);
    // Needs at least as many values as names; extra values are not passed.
    bool setEquations(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values);
    // Kind 2 (the angle unit) answers "deg" without a call while the library's version of the
    // entry is below 2. "Unsupported_operation" when the entry is missing, as for the four options.
    std::wstring getGeomUnit(int kind);
    void setCompat(int value);
    void setObjectTypeFilter(int value);
    void setAssocFlags(int value);
    void setMaterialProps(int value);
    // Whether an export writes the CAD-ids file.
    bool usesCadIdsFile() const;
    // Appends the exported list, through the newest export entry there is.
    void exportModel(std::vector<std::wstring>& list, const std::wstring& target, bool flag);
    // Appends one entry per parameter record to the four lists and sets the message; false,
    // touching nothing, when the library gives no parameter information, and false with the
    // message set when it answers null.
    bool getParameterInfo(const std::vector<std::wstring>& names, std::vector<std::wstring>& first,
                          std::vector<std::wstring>& second, std::vector<std::wstring>& third,
                          std::vector<std::wstring>& fourth, std::wstring& message);
    void terminate();
    bool openModel(const std::wstring& model);
    bool saveModel(const std::wstring& model);
    bool close();
    bool quit();
    // True when the entry is missing.
    bool setTempDir(const std::wstring& directory);
    // Replace the list; empty when the entry is missing.
    void getLastWarnings(std::vector<std::wstring>& list);
    void getLastErrorDetails(std::vector<std::wstring>& list);
    // Empty for a missing entry or a null answer.
    std::wstring getLastError();

private:
    using Text = const wchar_t*;

    bool hasExport() const;
    // Resolves one entry; false, with the entry null, when the lookup fails.
    template <typename F>
    bool lookUp(F& slot, const char* name);

    Text (*m_getInterfaceName)() = nullptr;
    int (*m_queryFeatureVersion)(Text) = nullptr;
    Text (*m_queryFeatureType)(Text) = nullptr;
    Text (*m_getConfigurationProperties)() = nullptr;
    int (*m_selectDocument)(int, const Text*) = nullptr;
    Text (*m_getActiveDocument)(int) = nullptr;
    int (*m_setEquations)(int, const Text*, const Text*) = nullptr;
    Text (*m_getGeomUnit)(int) = nullptr;
    void (*m_setCompat)(int) = nullptr;
    void (*m_setObjectTypeFilter)(int) = nullptr;
    void (*m_setAssocFlags)(int) = nullptr;
    void (*m_setMaterialProps)(int) = nullptr;
    Text (*m_exportModel)() = nullptr;
    Text (*m_exportModel2)(Text) = nullptr;
    Text (*m_exportModel3)(Text, int) = nullptr;
    Text (*m_getParameterInfo)(Text, Text*) = nullptr;
    Text (*m_getLastError)() = nullptr;
    Text (*m_getLastWarnings)() = nullptr;
    Text (*m_getLastErrorDetails)() = nullptr;
    void (*m_terminateSK)() = nullptr;
    int (*m_openModel)(Text) = nullptr;
    int (*m_saveModel)(Text) = nullptr;
    int (*m_close)() = nullptr;
    int (*m_quit)() = nullptr;
    int (*m_setTempDir)(Text) = nullptr;
    int m_geomUnitVersion = 0;
    int m_parameterInfoVersion = 0;
    bool m_versionsRead = false;
    int m_exportModelVersion = 0;
    int m_lastWarningsVersion = 0;
    int m_lastErrorDetailsVersion = 0;
    std::shared_ptr<vnbase::VnLib> m_library;
};
