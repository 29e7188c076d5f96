#pragma once

// What the targets do with an object of the base library or of the post-processing and
// data-carrier stand-ins that they read, as a caller would: its counts and queries, then the
// object is written again in both encodings. A query may refuse; a crash or an oversized
// allocation is the finding.
#include "fuzztarget.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqpost/postdata.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <cstddef>
#include <memory>
#include <sstream>
#include <vector>

namespace tqfuzz {

inline void writeAgain(const vnbase::Serializable& object)
{
    vnbase::Prop options;
    std::vector<char> bytes;
    OSerialBinaryMemoryStream binary(bytes);
    object.serialize(binary, options);
    std::ostringstream text;
    OSerialTextStream textOut(text);
    object.serialize(textOut, options);
}

inline void useRenderData(const vndatacarrier::RenderDrawGeom& render)
{
    const std::shared_ptr<vndatacarrier::RenderDrawGeom> copy = render.duplicate();
    copy->prepareForQuery();
    std::vector<float> box;
    copy->getBoundingBox(box);
    (void)(copy->getSizeInMemory() + copy->getSDim());
    if (const auto* edit = dynamic_cast<const vndatacarrier::RenderDrawEdit2D*>(&render)) {
        for (int e = 0; e < edit->getNumEdg(); ++e) {
            const auto& edge = edit->getEdge(e);
            for (int k = 0; k < edge.getNumCtrlPoints(); ++k) (void)(edge.getCtrlXCoord(k) + edge.getCtrlWeight(k));
        }
        for (int v = 0; v < edit->getNumVtx(); ++v) (void)edit->getVertex(v);
    }
    if (const auto* three = dynamic_cast<const vndatacarrier::RenderDrawGeom3D*>(&render))
        (void)(three->getNumSolids() + three->getNumSheets() + three->getNumCurves() + three->getNumPoints());
}

inline void usePostDataObject(const vndatacarrier::PostDataObject& post)
{
    for (int b = 0; b < post.getGroups(); ++b) {
        (void)(post.getVertices(b).size() + post.getElementIndices(b).size() + post.getData(b).size());
        (void)(post.getDataMin(b) + post.getDataMax(b));
        if (post.hasNormals(b)) (void)(post.getNormals(b).size() + post.getNormalIndices(b).size());
        (void)(post.getBoundaryIndices(b).size() + post.getVertexElems(b).size());
    }
}

// The data set's members: its operations are the stand-in's canned answers, each recorded.
inline void usePostData(const PostData& post)
{
    std::size_t values = post.grouping->size() + post.parttime.size() + post.partstill.size();
    for (const auto* rows : {post.P.get(), post.D.get()})
        for (const auto& row : *rows) values += row.size();
    for (const auto& row : *post.T) values += row.size();
    for (const auto& row : post.partvel) values += row.size();
    (void)values;
}

inline void useCarrier(const std::shared_ptr<vnbase::Serializable>& object)
{
    if (!object) return;
    if (const auto* render = dynamic_cast<const vndatacarrier::RenderDrawGeom*>(object.get()))
        refusing([&] { useRenderData(*render); });
    if (const auto* post = dynamic_cast<const vndatacarrier::PostDataObject*>(object.get()))
        refusing([&] { usePostDataObject(*post); });
    if (const auto* post = dynamic_cast<const PostData*>(object.get())) refusing([&] { usePostData(*post); });
    refusing([&] { writeAgain(*object); });
}

}  // namespace tqfuzz
