#pragma once

// Inputs of the model-file targets: the first byte chooses the encoding by the file's extension
// (even binary, odd text), the rest is the file.
#include "fuzztarget.h"
#include "inputfile.h"
#include "tqutil/filehandler.h"
#include "tqutil/runinfo.h"

#include <cstddef>
#include <cstdint>

namespace tqfuzz {

// Loads the input as a model file and hands the handler with the objects read to use.
template <typename Use>
void loadNativeFile(const std::uint8_t* data, std::size_t size, Use use)
{
    if (size == 0) return;
    const InputFile file(data + 1, size - 1, (data[0] & 1) != 0 ? ".tvxtxt" : ".tvxbin");
    refusing([&] {
        vnbase::FileHandler handler(file.path.wstring());
        vnutil::RunInfo run;
        jobject loader = nullptr;
        handler.load(run, nullptr, loader);
        use(handler);
    });
}

}  // namespace tqfuzz
