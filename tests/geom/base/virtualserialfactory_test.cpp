#include "tqgeom/geomserialfactory.h"

#include "../objects/geom2virtualtesting.h"
#include "tqgeom/geom3assembly.h"
#include "../objects/geom3virtualtesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<vnbase::Serializable> vsfCreate(const char* id, vnboost::any argument = {})
{
    return vngeom::GeomSerialFactory::createStatic(id, argument);
}

// Empty objects for no argument or a null pointer; a copy sharing the real geometry and the
// topology of its source; an argument of another pointer type fails with the any-cast failure.
template <typename V>
void expectVirtualRow(const char* id, const std::shared_ptr<V>& source, const vnboost::any& wrongKind)
{
    SCOPED_TRACE(id);
    for (const vnboost::any& empty : {vnboost::any(), vnboost::any(std::shared_ptr<V>())}) {
        const auto made = std::dynamic_pointer_cast<V>(vsfCreate(id, empty));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->geomRealPtr(), nullptr);
    }
    const auto copy = std::dynamic_pointer_cast<V>(vsfCreate(id, source));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->geomRealPtr(), source->geomRealPtr());
    EXPECT_EQ(copy->virtualTopo(), source->virtualTopo());
    EXPECT_EQ(copy->getNumVtx(), source->getNumVtx());
    EXPECT_EQ(copy->getNumEdg(), source->getNumEdg());
    EXPECT_EQ(copy->getNumDom(), source->getNumDom());
    EXPECT_EQ(copy->calculateCheckSum(), source->calculateCheckSum());
    EXPECT_THROW(vsfCreate(id, wrongKind), vnboost::bad_any_cast);
}

TEST(VirtualSerialFactory, VirtualGeometriesEmptyOrCopiedSharingTheirMembers)
{
    const auto solid = geom3virtualtesting::compositeBlock();
    expectVirtualRow("Geom3Virtual", solid, std::make_shared<Geom3Assembly>());
    expectVirtualRow("Geom2Virtual", geom2VirtualOver(splitBottomRectangle()), solid);
}

}  // namespace
