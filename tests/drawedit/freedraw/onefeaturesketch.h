#pragma once

#include "freedrawrecords.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedraweditmanager.h"

#include <gtest/gtest.h>

// One feature as feature 2 with object 3, driven through the exported manager.
class OneFeatureSketch : public ::testing::Test {
protected:
    // A new revision holding the feature of these property values.
    template <typename... Values>
    void sketch(Values... values)
    {
        sketchBytes(PropertyBytes(values...).bytes());
    }
    void sketchBytes(const std::vector<unsigned char>& bytes)
    {
        manager.applyChanges(*FreeRecord(manager.revision + 1).feature(2, {3}, bytes));
    }

    template <typename Feature>
    Feature& feature()
    {
        return featureOf<Feature>(manager, 3);
    }

    FreeDrawEditManager& impl() { return dynamic_cast<FreeDrawEditManager&>(feature<FreeDrawEditFeature>().manager); }
    const DERenderObject& object() const { return manager.getObject(3); }
    vnvec::DVec2 vertex(int i) const { return object().vertices[i].pos; }
    const FreeDEEdge& edge(int i) const { return static_cast<const FreeDEEdge&>(*object().edges[i]); }

    // A drag to one pointer position with the modifier bits, left running.
    void dragVertex(int index, vnvec::DVec2 to, int modifiers = 0)
    {
        manager.dragDrawVertexStart(3, index);
        manager.dragModify(modifiers);
        manager.drag(to);
    }
    void dragEdge(int index, vnvec::DVec2 grab, vnvec::DVec2 to, int modifiers = 0)
    {
        manager.dragDrawEdgeStart(3, index, grab);
        manager.dragModify(modifiers);
        manager.drag(to);
    }

    DrawEditManager manager;
};

inline void expectNear(const vnvec::DVec2& actual, const vnvec::DVec2& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x(), expected.x(), tol);
    EXPECT_NEAR(actual.y(), expected.y(), tol);
}

// The start and end vertex of every edge.
inline std::vector<std::pair<int, int>> edgeEnds(const DERenderObject& object)
{
    std::vector<std::pair<int, int>> ends;
    for (const auto& e : object.edges) {
        const auto& edge = static_cast<const FreeDEEdge&>(*e);
        ends.emplace_back(edge.startVertexIndex, edge.endVertexIndex);
    }
    return ends;
}

// The incoming bytes without the type number: what the feature writes back.
inline std::vector<unsigned char> withoutType(const PropertyBytes& bytes)
{
    const std::vector<unsigned char> all = bytes.bytes();
    return {all.begin() + 4, all.end()};
}

// The bytes of a head of values followed by a list of doubles.
template <typename... Head>
std::vector<unsigned char> withDoubles(const std::vector<double>& values, Head... head)
{
    std::vector<unsigned char> bytes = PropertyBytes(head...).bytes();
    for (const double v : values) {
        const std::vector<unsigned char> more = PropertyBytes(v).bytes();
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}
