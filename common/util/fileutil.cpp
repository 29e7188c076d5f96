#include "tqutil/fileutil.h"

#include "tqutil/filestream.h"
#include "tqutil/multibyte.h"
#include "tqutil/prop.h"

#include <cstdio>
#include <initializer_list>

namespace vn {

namespace {

struct FileTypeRow {
    int type;
    bool prefix;  // the extension starts with one of the texts, else equals one
    std::initializer_list<const wchar_t*> extensions;
};

// In lookup order; no extension matches two rows, so only the prefix rows depend on it.
const FileTypeRow fileTypes[] = {
    {5, false, {L".x_t", L".xmt_txt"}},
    {6, false, {L".x_b", L".xmt_bin"}},
    {7, false, {L".igs", L".iges"}},
    {8, false, {L".stp", L".step"}},
    {3, false, {L".sat", L".sab"}},
    {4, false, {L".xml", L".asat", L".asab"}},
    {2, false, {L".vnb", L".tvxbin"}},
    {1, false, {L".vna", L".tvxtxt"}},
    {9, false, {L".exp", L".model", L".session"}},
    {10, false, {L".catpart", L".catproduct"}},
    {11, true, {L".prt", L".xpr"}},
    {12, true, {L".asm", L".xas"}},
    {13, false, {L".vda"}},
    {14, false, {L".ipt", L".inv"}},
    {15, false, {L".iam"}},
    {16, false, {L".sldprt"}},
    {17, false, {L".sldasm"}},
    {19, false, {L".dwg", L".dxf"}},
};

int typeOfExtension(const std::wstring& extension)
{
    if (extension.empty()) return 0;
    std::wstring lower = extension;
    vnbase::tolower(lower);
    for (const FileTypeRow& row : fileTypes)
        for (const wchar_t* text : row.extensions)
            if (row.prefix ? lower.starts_with(text) : lower == text) return row.type;
    return 0;
}

// The start of the last component.
std::size_t lastComponent(const std::wstring& path)
{
    return static_cast<std::size_t>(FileUtil::findLastDirSep(path) + 1);
}

std::wstring extensionFrom(const std::wstring& path, std::size_t fullStop)
{
    return fullStop == std::wstring::npos ? std::wstring() : path.substr(fullStop);
}

}  // namespace

FileUtil::FileUtil() : type_(0) {}

FileUtil::FileUtil(const std::wstring& path) : fileName_(path), type_(0)
{
    const int sep = findLastDirSep(path);
    path_ = sep < 0 ? std::wstring(L".") : path.substr(0, static_cast<std::size_t>(sep));
    type_ = typeOfExtension(getLastExtension());
    if (type_ == 0) type_ = typeOfExtension(getFullExtension());
}

std::wstring FileUtil::getFullExtension() const
{
    return extensionFrom(fileName_, fileName_.find(L'.', lastComponent(fileName_)));
}

std::wstring FileUtil::getLastExtension() const
{
    const std::size_t fullStop = fileName_.rfind(L'.');
    return extensionFrom(fileName_, fullStop != std::wstring::npos && fullStop >= lastComponent(fileName_)
                                        ? fullStop
                                        : std::wstring::npos);
}

bool FileUtil::exist() const
{
    const AutoFilePtr file(fileName_, L"r");
    return file.file != nullptr;
}

bool FileUtil::remove()
{
    const MultiByteString name(fileName_);
    return std::remove(*name) == 0;
}

int FileUtil::findLastDirSep(const std::wstring& path)
{
    const std::size_t pos = path.rfind(L'/');
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

}  // namespace vn
