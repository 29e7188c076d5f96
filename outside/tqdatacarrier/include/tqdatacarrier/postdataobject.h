#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/postdatainfo.h"
#include "tqutil/serializable.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vndatacarrier {

// Render-ready post data of a plot, as blocks (groups) of shared arrays: per block its vertex
// coordinate rows, its element index rows and its data rows, and optionally normals (three rows
// addressed through normal indices), boundary index rows and vertex elements. The object keeps
// the pointers it is handed, so content written into them afterwards is seen. It also holds its
// type, the data-type layout, an object id, string properties and bounds rows. Class id
// "PostDataObject", recording these fields, then the block count and each block's arrays.
class TQDATACARRIER_API PostDataObject : public vnbase::Serializable {
public:
    using Rows = std::vector<std::vector<double>>;
    using IndexRows = std::vector<std::vector<int>>;
    using FloatRows = std::vector<std::vector<float>>;
    // The kind of plot, 0 to 36.
    enum Type : int {};
    static constexpr int numTypes = 37;

    // Type 0, no data types, id 0.
    PostDataObject() = default;
    PostDataObject(Type type, PostDataInfo info, int objectId);
    PostDataObject(const PostDataObject&) = delete;
    PostDataObject& operator=(const PostDataObject&) = delete;
    ~PostDataObject() override;

    // Opens the next block with these vertex rows.
    void addVertices(std::shared_ptr<Rows> vertices);
    // Attach to the newest block; "TOLVEX_assertion_failure" before the first block.
    void addElementIndices(std::shared_ptr<IndexRows> indices);
    void addData(std::shared_ptr<Rows> data);

    int getGroups() const { return static_cast<int>(blocks_.size()); }
    // The kept rows of a block (empty rows where none were handed over); a block outside the
    // list is "TOLVEX_assertion_failure".
    const Rows& getVertices(int block) const;
    const IndexRows& getElementIndices(int block) const;
    const Rows& getData(int block) const;
    // The block's data rows for writing; a block without them is given empty ones.
    Rows& writableData(int block);
    // The data row of the type in the block (empty for a type without a row); its smallest and
    // largest value (+inf and -inf for none), or those of all data rows of the block.
    const std::vector<double>& getData(int block, PostDataInfo::DataType type) const;
    double getDataMin(int block) const;
    double getDataMax(int block) const;
    double getDataMin(int block, PostDataInfo::DataType type) const;
    double getDataMax(int block, PostDataInfo::DataType type) const;

    // The optional arrays of a block, set on an opened block.
    void setNormals(int block, std::shared_ptr<FloatRows> normals, std::vector<int> normalIndices);
    void setBoundaryIndices(int block, std::shared_ptr<IndexRows> indices);
    void setVertexElems(int block, std::vector<int> elements);
    bool hasNormals(int block) const;
    const FloatRows& getNormals(int block) const;
    const std::vector<int>& getNormalIndices(int block) const;
    const IndexRows& getBoundaryIndices(int block) const;
    const std::vector<int>& getVertexElems(int block) const;

    // Drops the blocks and the bounds; type, layout, id and properties stay.
    void clear();
    Type getType() const { return type_; }
    const PostDataInfo& info() const { return info_; }
    int getObjectID() const { return objectId_; }
    void setObjectID(int id) { objectId_ = id; }
    // The value of the key, empty for a key not set.
    std::string getProperty(const std::string& key) const;
    void setProperty(const std::string& key, const std::string& value) { properties_[key] = value; }
    const Rows& getBounds() const { return bounds_; }
    void setBounds(Rows bounds) { bounds_ = std::move(bounds); }

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the object as it was when the record is incomplete; a plot type outside 0 to 36 or
    // a data type outside 0 to 23 is "TOLVEX_assertion_failure" before anything is set.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

private:
    struct Block {
        std::shared_ptr<Rows> vertices;
        std::shared_ptr<IndexRows> indices;
        std::shared_ptr<Rows> data;
        std::shared_ptr<FloatRows> normals;
        std::vector<int> normalIndices;
        std::shared_ptr<IndexRows> boundaryIndices;
        std::vector<int> vertexElems;
    };
    Block& newestBlock(int line);
    const Block& blockAt(int block, int line) const;

    Block& blockAt(int block, int line);

    Type type_{};
    PostDataInfo info_;
    int objectId_ = 0;
    std::map<std::string, std::string> properties_;
    Rows bounds_;
    std::vector<Block> blocks_;
};

}  // namespace vndatacarrier
