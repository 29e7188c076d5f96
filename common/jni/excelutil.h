#pragma once

// The spreadsheet library "tqexcel.dll", opened by bare name on the first call and kept open
// until the process exits; each function forwards to one of its entry points. Texts are
// NUL-ended wide strings; those the library returns stay its own and are copied at once.

#include <memory>
#include <string>
#include <vector>

namespace vnbase {
class VnLib;
}

namespace ExcelUtil {

struct ExcelLib {
    // Opens the library and looks up all fifteen entry points; throws the loader's
    // "Failed_to_load_library" or "Symbol_not_found".
    ExcelLib();

    std::shared_ptr<vnbase::VnLib> library;
    int (*close)() = nullptr;
    const wchar_t* (*getLastError)() = nullptr;
    int (*getnumcols)() = nullptr;
    int (*getnumrows)() = nullptr;
    const wchar_t* (*getrow)(int) = nullptr;
    const wchar_t* (*queryFeatureType)(const wchar_t*) = nullptr;
    int (*openread)(const wchar_t*) = nullptr;
    int (*openwrite)(const wchar_t*, bool) = nullptr;
    int (*queryFeatureVersion)(const wchar_t*) = nullptr;
    int (*setcell)(const wchar_t*) = nullptr;
    int (*setsheet)(const wchar_t*) = nullptr;
    int (*setsize)(int, int) = nullptr;
    int (*writechar)(const wchar_t*) = nullptr;
    int (*writechars)(const wchar_t*) = nullptr;
    int (*writecharsarray)(int, const wchar_t**) = nullptr;
};

// The process-wide library, opened now when it is not yet; a failed open leaves nothing behind.
std::shared_ptr<ExcelLib> getExcelLib();

int close();
int getNumCols();
int getNumRows();
// The texts fail with std::logic_error when the library answers with a null address.
std::wstring getRow(int row);
std::wstring queryFeatureType(const std::wstring& feature);
std::wstring getLastError();
int openRead(const std::wstring& path);
int openWrite(const std::wstring& path, bool flag);
int queryFeatureVersion(const std::wstring& feature);
int setCell(const std::wstring& text);
int setSheet(const std::wstring& sheet);
int setSize(int first, int second);
int writeChar(const std::wstring& text);
int writeChars(const std::wstring& text);
// The count and the texts' addresses in order, a null address when there are none.
int writeCharsArray(const std::vector<std::wstring>& texts);

}  // namespace ExcelUtil
