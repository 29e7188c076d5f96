#include "excelutil.h"

#include "tqutil/vnlib.h"

#include <mutex>
#include <stdexcept>

namespace ExcelUtil {

namespace {

std::wstring excelutilCopied(const wchar_t* text, const char* entry)
{
    if (text == nullptr)
        throw std::logic_error(std::string("The spreadsheet library answered ") + entry + " with a null text.");
    return text;
}

}  // namespace

ExcelLib::ExcelLib() : library(std::make_shared<vnbase::VnLib>(std::string("tqexcel.dll"), false))
{
    const vnbase::VnLib& lib = *library;
    lib.resolve(close, "close");
    lib.resolve(getLastError, "getLastError");
    lib.resolve(getnumcols, "getnumcols");
    lib.resolve(getnumrows, "getnumrows");
    lib.resolve(getrow, "getrow");
    lib.resolve(queryFeatureType, "queryFeatureType");
    lib.resolve(openread, "openread");
    lib.resolve(openwrite, "openwrite");
    lib.resolve(queryFeatureVersion, "queryFeatureVersion");
    lib.resolve(setcell, "setcell");
    lib.resolve(setsheet, "setsheet");
    lib.resolve(setsize, "setsize");
    lib.resolve(writechar, "writechar");
    lib.resolve(writechars, "writechars");
    lib.resolve(writecharsarray, "writecharsarray");
}

std::shared_ptr<ExcelLib> getExcelLib()
{
    // Never destroyed: calls may still run while the process exits.
    static std::mutex* const mutex = new std::mutex;
    static auto* const process = new std::shared_ptr<ExcelLib>;
    const std::lock_guard<std::mutex> hold(*mutex);
    if (!*process)
        *process = std::make_shared<ExcelLib>();
    return *process;
}

int close() { return getExcelLib()->close(); }

int getNumCols() { return getExcelLib()->getnumcols(); }

int getNumRows() { return getExcelLib()->getnumrows(); }

std::wstring getRow(int row) { return excelutilCopied(getExcelLib()->getrow(row), "getrow"); }

std::wstring queryFeatureType(const std::wstring& feature)
{
    return excelutilCopied(getExcelLib()->queryFeatureType(feature.c_str()), "queryFeatureType");
}

std::wstring getLastError() { return excelutilCopied(getExcelLib()->getLastError(), "getLastError"); }

int openRead(const std::wstring& path) { return getExcelLib()->openread(path.c_str()); }

int openWrite(const std::wstring& path, bool flag) { return getExcelLib()->openwrite(path.c_str(), flag); }

int queryFeatureVersion(const std::wstring& feature) { return getExcelLib()->queryFeatureVersion(feature.c_str()); }

int setCell(const std::wstring& text) { return getExcelLib()->setcell(text.c_str()); }

int setSheet(const std::wstring& sheet) { return getExcelLib()->setsheet(sheet.c_str()); }

int setSize(int first, int second) { return getExcelLib()->setsize(first, second); }

int writeChar(const std::wstring& text) { return getExcelLib()->writechar(text.c_str()); }

int writeChars(const std::wstring& text) { return getExcelLib()->writechars(text.c_str()); }

int writeCharsArray(const std::vector<std::wstring>& texts)
{
    const std::shared_ptr<ExcelLib> lib = getExcelLib();
    std::vector<const wchar_t*> addresses;
    addresses.reserve(texts.size());
    for (const std::wstring& text : texts)
        addresses.push_back(text.c_str());
    return lib->writecharsarray(static_cast<int>(addresses.size()), addresses.empty() ? nullptr : addresses.data());
}

}  // namespace ExcelUtil
