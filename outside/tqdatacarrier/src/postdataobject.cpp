#include "tqdatacarrier/postdataobject.h"

#include "checkedindex.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <cstddef>
#include <functional>
#include <limits>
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

void writeList(OSerialStream& out, const std::vector<int>& values) { out << values; }

std::vector<int> readList(ISerialStream& in)
{
    std::vector<int> values;
    in >> values;
    return values;
}

// The smallest (or largest, with beats std::greater) of start and the values.
template <typename Beats>
double extremeOf(const std::vector<double>& row, double start, Beats beats)
{
    for (double value : row)
        if (beats(value, start)) start = value;
    return start;
}

template <typename Beats>
double extremeOf(const std::vector<std::vector<double>>& rows, double start, Beats beats)
{
    for (const auto& row : rows) start = extremeOf(row, start, beats);
    return start;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

PostDataObject::PostDataObject(Type type, PostDataInfo info, int objectId)
    : type_(type), info_(std::move(info)), objectId_(objectId)
{
}

PostDataObject::~PostDataObject() = default;

void PostDataObject::addVertices(std::shared_ptr<Rows> vertices)
{
    Block block;
    block.vertices = std::move(vertices);
    blocks_.push_back(std::move(block));
}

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

PostDataObject::Rows& PostDataObject::writableData(int block)
{
    std::shared_ptr<Rows>& rows = blockAt(block, __LINE__).data;
    if (!rows) rows = std::make_shared<Rows>();
    return *rows;
}

const std::vector<double>& PostDataObject::getData(int block, PostDataInfo::DataType type) const
{
    static const std::vector<double> none;
    const Rows& rows = getData(block);
    const int row = info_.getIndex(type);
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : none;
}

double PostDataObject::getDataMin(int block) const { return extremeOf(getData(block), infinity, std::less<>()); }

double PostDataObject::getDataMax(int block) const { return extremeOf(getData(block), -infinity, std::greater<>()); }

double PostDataObject::getDataMin(int block, PostDataInfo::DataType type) const
{
    return extremeOf(getData(block, type), infinity, std::less<>());
}

double PostDataObject::getDataMax(int block, PostDataInfo::DataType type) const
{
    return extremeOf(getData(block, type), -infinity, std::greater<>());
}

void PostDataObject::setNormals(int block, std::shared_ptr<FloatRows> normals, std::vector<int> normalIndices)
{
    Block& b = blockAt(block, __LINE__);
    b.normals = std::move(normals);
    b.normalIndices = std::move(normalIndices);
}

void PostDataObject::setBoundaryIndices(int block, std::shared_ptr<IndexRows> indices)
{
    blockAt(block, __LINE__).boundaryIndices = std::move(indices);
}

void PostDataObject::setVertexElems(int block, std::vector<int> elements)
{
    blockAt(block, __LINE__).vertexElems = std::move(elements);
}

bool PostDataObject::hasNormals(int block) const
{
    const Block& b = blockAt(block, __LINE__);
    return b.normals && !b.normals->empty();
}

const PostDataObject::FloatRows& PostDataObject::getNormals(int block) const
{
    return keptOrEmpty(blockAt(block, __LINE__).normals);
}

const std::vector<int>& PostDataObject::getNormalIndices(int block) const
{
    return blockAt(block, __LINE__).normalIndices;
}

const PostDataObject::IndexRows& PostDataObject::getBoundaryIndices(int block) const
{
    return keptOrEmpty(blockAt(block, __LINE__).boundaryIndices);
}

const std::vector<int>& PostDataObject::getVertexElems(int block) const { return blockAt(block, __LINE__).vertexElems; }

void PostDataObject::clear()
{
    blocks_.clear();
    bounds_.clear();
}

std::string PostDataObject::getProperty(const std::string& key) const
{
    const auto found = properties_.find(key);
    return found == properties_.end() ? std::string() : found->second;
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

PostDataObject::Block& PostDataObject::blockAt(int block, int line)
{
    return blocks_[detail::checkedIndex(block, blocks_.size(), postdataobjectSource, line)];
}

void PostDataObject::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << static_cast<int>(type_) << objectId_;
    const std::vector<PostDataInfo::DataType> types = info_.validTypes();
    out << static_cast<int>(types.size());
    for (PostDataInfo::DataType t : types) out << static_cast<int>(t) << info_.getIndex(t);
    out << static_cast<int>(properties_.size());
    for (const auto& [key, value] : properties_) out << key << value;
    writeRows(out, std::make_shared<Rows>(bounds_));
    out << static_cast<int>(blocks_.size());
    for (const Block& block : blocks_) {
        writeRows(out, block.vertices);
        writeRows(out, block.indices);
        writeRows(out, block.data);
        writeRows(out, block.normals);
        writeList(out, block.normalIndices);
        writeRows(out, block.boundaryIndices);
        writeList(out, block.vertexElems);
    }
}

void PostDataObject::deserializeRaw(ISerialStream& in)
{
    int type = 0;
    int objectId = 0;
    in >> type >> objectId;
    detail::checkedIndex(type, numTypes, postdataobjectSource, __LINE__);
    PostDataInfo info;
    const std::size_t nTypes = readRecordCount(in, __LINE__);
    for (std::size_t i = 0; i < nTypes; ++i) {
        int t = 0;
        int index = 0;
        in >> t >> index;
        detail::checkedIndex(t, PostDataInfo::numDataTypes, postdataobjectSource, __LINE__);
        info.setIndex(static_cast<PostDataInfo::DataType>(t), index);
    }
    std::map<std::string, std::string> properties;
    const std::size_t nProperties = readRecordCount(in, __LINE__);
    for (std::size_t i = 0; i < nProperties; ++i) {
        std::string key;
        std::string value;
        in >> key >> value;
        properties[key] = value;
    }
    Rows bounds = *readRows<Rows>(in);
    const std::size_t n = readRecordCount(in, __LINE__);
    std::vector<Block> read;
    for (std::size_t i = 0; i < n; ++i) {
        Block block;
        block.vertices = readRows<Rows>(in);
        block.indices = readRows<IndexRows>(in);
        block.data = readRows<Rows>(in);
        block.normals = readRows<FloatRows>(in);
        block.normalIndices = readList(in);
        block.boundaryIndices = readRows<IndexRows>(in);
        block.vertexElems = readList(in);
        read.push_back(std::move(block));
    }
    type_ = static_cast<Type>(type);
    objectId_ = objectId;
    info_ = std::move(info);
    properties_ = std::move(properties);
    bounds_ = std::move(bounds);
    blocks_ = std::move(read);
}

std::string PostDataObject::getClassID() const { return "PostDataObject"; }

}  // namespace vndatacarrier
