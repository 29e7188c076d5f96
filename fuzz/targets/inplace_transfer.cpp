// In-place block transfer into an object of doubles and text pairs: the blocks as they
// arrive, then the end of the transfer.
#include "blockframes.h"
#include "fuzztarget.h"
#include "inplacesample.h"
#include "tqutil/inplaceblockserialization.h"

TQ_FUZZ_TARGET(inplace_transfer)
{
    const auto blocks = tqfuzz::blocksOf(data, size);
    std::size_t received = 0;
    for (const auto& block : blocks) received += block.size();
    auto object = std::make_shared<tqfuzz::InPlaceSample>();
    InPlaceBlockDeserialization receiver(object);
    tqfuzz::refusing([&] {
        for (const auto& block : blocks) receiver.putBlock(block);
        receiver.done();
        // Accepted: the count, the parameters and every byte of the buffers arrived.
        if (!object->completeAfter(received)) tqfuzz::broken("incomplete in-place transfer accepted");
    });
    return 0;
}
