// The CAD-ids text file: the first byte's lowest bit allows duplicate ids, the rest is the file.
#include "fuzztarget.h"
#include "tqskutil.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

TQ_FUZZ_TARGET(cad_ids_file)
{
    if (size == 0) return 0;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tqfuzz-cadids-" + std::to_string(getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    SkarboTextFileData record;
    tqfuzz::refusing([&] { record.parseFile(file.wstring(), (data[0] & 1) != 0); });
    std::filesystem::remove(file);
    const std::size_t bodies = record.faceIds.size();
    if (bodies != record.edgeIds.size() || bodies != record.vertexIds.size() || bodies != record.faceIdLists.size())
        tqfuzz::broken("per-body vectors of different lengths");
    for (const auto& [name, index] : record.bodyIndex)
        if (index < 0 || static_cast<std::size_t>(index) >= bodies) tqfuzz::broken("body index beyond the bodies");
    return 0;
}
