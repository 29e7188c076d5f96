#include "tqutil/filestream.h"

#include "tqutil/multibyte.h"

namespace vn {

namespace {

template <typename Stream>
void openOn(Stream& stream, const std::wstring& path, std::ios_base::openmode mode)
{
    const MultiByteString name(path);
    if (stream.rdbuf()->open(*name, mode))
        stream.clear();
    else
        stream.setstate(std::ios_base::failbit);
}

}  // namespace

void openstream(std::ifstream& stream, const std::wstring& path, std::ios_base::openmode mode)
{
    openOn(stream, path, mode | std::ios_base::in);
}

void openstream(std::ofstream& stream, const std::wstring& path, std::ios_base::openmode mode)
{
    openOn(stream, path, mode | std::ios_base::out);
}

AutoFilePtr::AutoFilePtr(const std::wstring& path, const wchar_t* mode)
{
    if (path.empty()) return;
    const MultiByteString name(path);
    const MultiByteString openMode{std::wstring(mode)};
    file = std::fopen(*name, *openMode);
}

AutoFilePtr::~AutoFilePtr()
{
    if (file) std::fclose(file);
}

}  // namespace vn
