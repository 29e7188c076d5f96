// The CAD-ids text file: the first byte's lowest bit allows duplicate ids, the rest is the file.
#include "fuzztarget.h"
#include "inputfile.h"
#include "tqutil/tqskutil.h"

TQ_FUZZ_TARGET(cad_ids_file)
{
    if (size == 0) return 0;
    const tqfuzz::InputFile file(data + 1, size - 1, "-cadids.txt");
    SkarboTextFileData record;
    tqfuzz::refusing([&] { record.parseFile(file.path.wstring(), (data[0] & 1) != 0); });
    const std::size_t bodies = record.faceIds.size();
    if (bodies != record.edgeIds.size() || bodies != record.vertexIds.size() || bodies != record.faceIdLists.size())
        tqfuzz::broken("per-body vectors of different lengths");
    for (const auto& [name, index] : record.bodyIndex)
        if (index < 0 || static_cast<std::size_t>(index) >= bodies) tqfuzz::broken("body index beyond the bodies");
    return 0;
}
