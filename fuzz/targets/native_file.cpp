// The native model file: the first byte chooses the encoding by the file's extension (even
// binary, odd text), the rest is the file.
#include "fuzztarget.h"
#include "nativefile.h"
#include "startup.h"

TQ_FUZZ_TARGET(native_file)
{
    tqfuzz::startUp();
    tqfuzz::loadNativeFile(data, size, [](vnbase::FileHandler&) {});
    return 0;
}
