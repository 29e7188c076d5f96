#include "tqsolver/solution.h"

#include "values.h"

#include <stdexcept>

using tqstub::record;

namespace {

// Entry i of blocks; std::out_of_range for an index that names none.
std::size_t blockIndex(const std::vector<std::shared_ptr<SolutionBlockData>>& blocks, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= blocks.size())
        throw std::out_of_range("no block " + std::to_string(i) + " among " + std::to_string(blocks.size()));
    return static_cast<std::size_t>(i);
}

}  // namespace

std::size_t Solution::getNumBlocks() const
{
    record("Solution::getNumBlocks", this);
    return tqstub::cannedNumber<std::size_t>("Solution::getNumBlocks", blocks.size());
}

void Solution::flush(bool last) { record("Solution::flush", this, last); }

void Solution::connectSolData(std::shared_ptr<SolutionStatic> part)
{
    record("Solution::connectSolData", this, part);
    static_ = std::move(part);
}

std::shared_ptr<SolutionStatic> Solution::getSolutionStatic()
{
    record("Solution::getSolutionStatic", this);
    if (!static_) static_ = std::make_shared<SolutionStatic>();
    return static_;
}

void Solution::migrateAcrossSolutionParts() { record("Solution::migrateAcrossSolutionParts", this); }

void Solution::defineBlockStored(std::size_t block) { record("Solution::defineBlockStored", this, block); }

void Solution::setJsolution(jobject javaSolution) { record("Solution::setJsolution", this, javaSolution); }

std::string Solution::getClusterStorage() const
{
    record("Solution::getClusterStorage", this);
    return clusterStorage_;
}

void Solution::setClusterStorage(std::string storage)
{
    record("Solution::setClusterStorage", this, storage);
    clusterStorage_ = std::move(storage);
}

std::shared_ptr<SolutionBlockData>& Solution::getBlock(int i)
{
    record("Solution::getBlock", this, i);
    return blocks[blockIndex(blocks, i)];
}

std::shared_ptr<SolutionBlockData> Solution::getEmptyBlock(int i) const
{
    record("Solution::getEmptyBlock", this, i);
    blockIndex(blocks, i);
    return std::make_shared<SolutionBlockData>(false);
}

void Solution::init(SolutionType type, const std::vector<std::string>& names, const MultiTree<Array<int, 1>, 1>& slots,
                    const Array<int, 1>& flags, int count, bool flag, double value)
{
    record("Solution::init", this, type, names, &slots, flags, count, flag, value);
    lastInit = {type, names, slots, flags, count, flag, value};
}
