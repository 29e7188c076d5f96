#include "tqdatacarrier/postdataobject.h"

#include "checkedindex.h"
#include "exception.h"
#include "serialstream.h"

#include <cstddef>
#include <utility>

namespace vndatacarrier {

namespace {

constexpr const char* postdataobjectSource = "postdataobject";

// A count of the record, each counted item taking at least one int; a negative count is
// "TOLVEX_assertion_failure".
std::size_t readRecordCount(ISerialStream& in, int line)
{
    int n = 0;
    in >> n;
    const std::size_t count = detail::checkedCount(n, postdataobjectSource, line);
    in.checkAvailable(count, sizeof(int));
    return count;
}

template <typename RowsT>
void writeRows(OSerialStream& out, const std::shared_ptr<RowsT>& rows)
{
    out << static_cast<int>(rows ? rows->size() : 0);
    if (rows)
        for (const auto& row : *rows) out << row;
}

template <typename RowsT>
std::shared_ptr<RowsT> readRows(ISerialStream& in)
{
    const std::size_t n = readRecordCount(in, __LINE__);
    auto rows = std::make_shared<RowsT>();
    for (std::size_t i = 0; i < n; ++i) {
        typename RowsT::value_type row;
        in >> row;
        rows->push_back(std::move(row));
    }
    return rows;
}

template <typename RowsT>
const RowsT& keptOrEmpty(const std::shared_ptr<RowsT>& rows)
{
    static const RowsT empty;
    return rows ? *rows : empty;
}

}  // namespace

PostDataObject::~PostDataObject() = default;

void PostDataObject::addVertices(std::shared_ptr<Rows> vertices) { blocks_.push_back({std::move(vertices), {}, {}}); }

void PostDataObject::addElementIndices(std::shared_ptr<IndexRows> indices)
{
    newestBlock(__LINE__).indices = std::move(indices);
}

void PostDataObject::addData(std::shared_ptr<Rows> data) { newestBlock(__LINE__).data = std::move(data); }

const PostDataObject::Rows& PostDataObject::getVertices(int block) const
{
    return keptOrEmpty(blockAt(block, __LINE__).vertices);
}

const PostDataObject::IndexRows& PostDataObject::getElementIndices(int block) const
{
    return keptOrEmpty(blockAt(block, __LINE__).indices);
}

const PostDataObject::Rows& PostDataObject::getData(int block) const
{
    return keptOrEmpty(blockAt(block, __LINE__).data);
}

PostDataObject::Block& PostDataObject::newestBlock(int line)
{
    if (blocks_.empty())
        throw vnbase::Exception(postdataobjectSource, line, "TOLVEX_assertion_failure", "No block opened");
    return blocks_.back();
}

const PostDataObject::Block& PostDataObject::blockAt(int block, int line) const
{
    return blocks_[detail::checkedIndex(block, blocks_.size(), postdataobjectSource, line)];
}

void PostDataObject::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << static_cast<int>(blocks_.size());
    for (const Block& block : blocks_) {
        writeRows(out, block.vertices);
        writeRows(out, block.indices);
        writeRows(out, block.data);
    }
}

void PostDataObject::deserializeRaw(ISerialStream& in)
{
    const std::size_t n = readRecordCount(in, __LINE__);
    std::vector<Block> read;
    for (std::size_t i = 0; i < n; ++i) {
        auto vertices = readRows<Rows>(in);
        auto indices = readRows<IndexRows>(in);
        read.push_back({std::move(vertices), std::move(indices), readRows<Rows>(in)});
    }
    blocks_ = std::move(read);
}

std::string PostDataObject::getClassID() const { return "PostDataObject"; }

}  // namespace vndatacarrier
