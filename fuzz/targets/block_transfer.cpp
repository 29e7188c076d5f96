// Block transfer into an int list: the blocks as they arrive, then the end of the transfer.
#include "blockframes.h"
#include "fuzztarget.h"
#include "tqutil/blockserialization.h"
#include "tqutil/vectorint.h"

#include <cmath>
#include <cstring>

TQ_FUZZ_TARGET(block_transfer)
{
    const auto blocks = tqfuzz::blocksOf(data, size);
    std::size_t received = 0;
    for (const auto& block : blocks) received += block.size();
    BlockDeserialization receiver(std::make_shared<vnutil::VectorInt>());
    tqfuzz::refusing([&] {
        for (const auto& block : blocks) receiver.putBlock(block);
        receiver.done();
        // Accepted: nothing of the announced payload (its length cut to whole bytes) may be missing.
        std::vector<unsigned char> header;
        for (const auto& block : blocks) header.insert(header.end(), block.begin(), block.end());
        double announced = 0;
        if (header.size() < sizeof announced) tqfuzz::broken("transfer without its header accepted");
        std::memcpy(&announced, header.data(), sizeof announced);
        if (std::isfinite(announced) && std::floor(announced) > static_cast<double>(received - sizeof announced))
            tqfuzz::broken("incomplete transfer accepted");
    });
    return 0;
}
