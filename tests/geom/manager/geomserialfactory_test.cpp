#include "tqgeom/geomserialfactory.h"

#include "onlyfactory.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geom1vtx.h"
#include "tqgeom/geomattrib.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/selectionserializable.h"
#include "tqutil/serialstream.h"
#include "tqutil/vectorint.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using vngeom::GeomAssoc;
using vngeom::GeomSerialFactory;

std::shared_ptr<vnbase::Serializable> create(const std::string& id, vnboost::any argument = {})
{
    return GeomSerialFactory::createStatic(id, argument);
}

// The integer record of what an attribute holds; empty when it holds nothing.
std::vector<int> heldRecord(const vnbase::Attribute& a)
{
    std::vector<int> ints;
    const vnboost::any held = a.toAny();
    if (const auto* map = vnboost::any_cast<std::shared_ptr<GeomAssoc>>(&held)) {
        if (*map)
            (*map)->getSerialization(GeomAssoc::VERSION, ints);
    } else if (const auto history = vnboost::any_cast<std::shared_ptr<AssocHistory>>(held)) {
        history->getSerialization(2, ints);
    }
    return ints;
}

std::shared_ptr<GeomAssoc> sampleMap()
{
    auto map = std::make_shared<GeomAssoc>(1);
    map->setAssocMapFromLabels(0, {1, 0}, 2);
    return map;
}

TEST(GeomSerialFactory, AttributesAndTheFallback)
{
    EXPECT_NE(std::dynamic_pointer_cast<vnutil::VectorInt>(create("VectorInt")), nullptr);
    for (const char* id : {"geom0", "Geom0 ", "SelectionSerializable", "assocAttrib", "Nobody"})
        EXPECT_EQ(create(id), nullptr) << id;

    const auto map = sampleMap();
    const auto history = std::make_shared<AssocHistory>(map);
    std::vector<int> mapRecord, historyRecord;
    map->getSerialization(GeomAssoc::VERSION, mapRecord);
    history->getSerialization(2, historyRecord);
    const struct {
        const char* id;
        vnboost::any argument;
        std::vector<int> held;
    } made[] = {
        {"AssocAttrib", {}, {}},
        {"AssocAttrib", map, mapRecord},
        {"AssocAttrib", std::shared_ptr<GeomAssoc>(), {}},
        {"ExtAssocAttrib", {}, {}},
        {"ExtAssocAttrib", map, mapRecord},
        {"AssocHistoryAttrib", {}, {}},
        {"AssocHistoryAttrib", history, historyRecord},
        {"AssocHistoryAttrib", std::shared_ptr<AssocHistory>(), {}},
    };
    for (const auto& m : made) {
        const auto object = create(m.id, m.argument);
        ASSERT_NE(object, nullptr) << m.id;
        EXPECT_EQ(object->getClassID(), m.id);
        const auto attribute = std::dynamic_pointer_cast<vnbase::Attribute>(object);
        ASSERT_NE(attribute, nullptr) << m.id;
        EXPECT_EQ(heldRecord(*attribute), m.held) << m.id;
    }
    EXPECT_NE(vnboost::any_cast<std::shared_ptr<GeomAssoc>>(
                  std::dynamic_pointer_cast<vnbase::Attribute>(create("AssocAttrib", map))->toAny()),
              map);
    EXPECT_THROW(create("AssocAttrib", history), vnboost::bad_any_cast);
    EXPECT_THROW(create("ExtAssocAttrib", 1), vnboost::bad_any_cast);
    EXPECT_THROW(create("AssocHistoryAttrib", map), vnboost::bad_any_cast);

    vnboost::any argument;
    GeomSerialFactory factory;
    EXPECT_EQ(factory.create("ExtAssocAttrib", argument)->getClassID(), "ExtAssocAttrib");
}

TEST(GeomSerialFactory, PointGeometryAndSelectionsEmptyOrCopied)
{
    const auto point = std::make_shared<Geom0>(0, 1, 1e-6);
    const auto selection = std::make_shared<SelectionSerializable>("Inlet", "geom1", 2, std::vector<int>{4});
    for (const vnboost::any& empty : {vnboost::any(), vnboost::any(std::shared_ptr<Geom0>())}) {
        const auto made = std::dynamic_pointer_cast<Geom0>(create("Geom0", empty));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getNumVtx(), 0);
        EXPECT_EQ(made->getType(), -1);
    }
    const auto copy = std::dynamic_pointer_cast<Geom0>(create("Geom0", point));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, point);
    EXPECT_EQ(copy->getNumVtx(), 1);
    EXPECT_EQ(copy->getGTol(), 1e-6);

    const auto emptySelection = std::dynamic_pointer_cast<SelectionSerializable>(create("Selection"));
    ASSERT_NE(emptySelection, nullptr);
    EXPECT_TRUE(emptySelection->getEntities().empty());
    const auto copied = std::dynamic_pointer_cast<SelectionSerializable>(create("Selection", selection));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, selection);
    EXPECT_EQ(copied->getTag(), "geom1");
    EXPECT_EQ(copied->getEntities(), std::vector<int>{4});

    EXPECT_THROW(create("Geom0", std::shared_ptr<Geom>(point)), vnboost::bad_any_cast);
    EXPECT_THROW(create("Selection", point), vnboost::bad_any_cast);
}

TEST(GeomSerialFactory, OneDimensionalPartsEmptyOrCopiedWithSharedVertices)
{
    const double coords[] = {0.0, 1.0};
    const auto part = std::make_shared<Geom1Part>(1, coords, 2, 1e-6);
    const auto empty = std::dynamic_pointer_cast<Geom1Part>(create("Geom1"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNumVtx(), 0);
    const auto copy = std::dynamic_pointer_cast<Geom1Part>(create("Geom1", part));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, part);
    EXPECT_EQ(copy->getGTol(), 1e-6);
    ASSERT_EQ(copy->getNumVtx(), 2);
    EXPECT_EQ(copy->getVtx(1), part->getVtx(1));
    EXPECT_THROW(create("Geom1", std::shared_ptr<Geom>(part)), vnboost::bad_any_cast);
}

TEST(GeomSerialFactory, AGeomManagerIsAlwaysNewAndEmpty)
{
    const auto source = std::make_shared<GeomManager>();
    const vnboost::any arguments[] = {vnboost::any(), vnboost::any(source), vnboost::any(7)};
    for (const vnboost::any& argument : arguments) {
        const auto made = std::dynamic_pointer_cast<GeomManager>(create("GeomManager", argument));
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, source);
        EXPECT_EQ(made->getObjects().getHashSize(), 2048u);
        EXPECT_EQ(made->getVersions().size(), 1u);
    }
}

using GeomFactoryRegistered = OnlyFactoryTest<GeomSerialFactory>;

// Each attribute record comes back as its own class, its VectorInt field through the fallback.
TEST_F(GeomFactoryRegistered, AttributesReadBackPolymorphically)
{
    const auto map = sampleMap();
    const std::shared_ptr<vnbase::Attribute> written[] = {
        std::make_shared<vngeom::AssocAttrib>(map),
        std::make_shared<vngeom::ExtAssocAttrib>(map),
        std::make_shared<vngeom::AssocHistoryAttrib>(std::make_shared<AssocHistory>(map)),
        std::make_shared<vngeom::ExtAssocAttrib>(),
    };
    for (const auto& a : written) {
        std::stringstream text;
        OSerialTextStream out(text);
        out << *a;
        ISerialTextStream in(text);
        const auto back = vnbase::Attribute::deserializePolymorphic(in);
        ASSERT_NE(back, nullptr) << a->getClassID();
        EXPECT_EQ(back->getClassID(), a->getClassID());
        const vnbase::Attribute &readBack = *back, &original = *a;
        EXPECT_EQ(typeid(readBack), typeid(original)) << a->getClassID();
        EXPECT_EQ(heldRecord(*back), heldRecord(*a)) << a->getClassID();
    }
}

}  // namespace
