#pragma once

#include "serializable.h"
#include "tqdatacarrier/export.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// Render-ready post data of a plot, as blocks of shared arrays: per block its vertex
// coordinate rows, its element index rows and its data rows. The object keeps the pointers it
// is handed, so content written into them afterwards is seen. Class id "PostDataObject",
// recording the block count and each block's rows.
class TQDATACARRIER_API PostDataObject : public vnbase::Serializable {
public:
    using Rows = std::vector<std::vector<double>>;
    using IndexRows = std::vector<std::vector<int>>;

    PostDataObject() = default;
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

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // Leaves the object as it was when the record is incomplete.
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

private:
    struct Block {
        std::shared_ptr<Rows> vertices;
        std::shared_ptr<IndexRows> indices;
        std::shared_ptr<Rows> data;
    };
    Block& newestBlock(int line);
    const Block& blockAt(int block, int line) const;

    std::vector<Block> blocks_;
};

}  // namespace vndatacarrier
