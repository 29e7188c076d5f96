#include "../base/standinkernel.h"
#include "../virtual_topology/virtualentgeomtesting.h"
#include "../virtual_topology/virtualtopotesting.h"

#include "blocktables.h"
#include "storedrecord.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Deletions and coercions of virtual geometry are all or nothing: a failure at any step after
// the first change leaves the object as it was, and a coercion leaves the real geometry that a
// shared copy holds untouched.
namespace {

// A virtual geometry whose failAt-th drop of its edge polygons fails: every step that changes
// the topology drops them, so each failAt stops the operation at another step.
template <typename Base>
class FailingAt : public Base {
public:
    int failAt = 0;
    int drops = 0;
    void clearEdgePolygons() override
    {
        if (failAt > 0 && ++drops == failAt)
            throw vnbase::Exception("test", __LINE__, "Injected_failure");
        Base::clearEdgePolygons();
    }
};

template <typename Base, typename Real>
std::shared_ptr<FailingAt<Base>> failingOver(const std::shared_ptr<Real>& real)
{
    auto g = std::make_shared<FailingAt<Base>>();
    g->initVirtual(real);
    return g;
}

using Operation = std::function<void(Geom&)>;

Operation deletion(const char* key, std::vector<int> indices)
{
    return [key, indices](Geom& g) {
        vnbase::Prop in, out;
        in.set(key, indices);
        in.set("deladjent", 1);
        g.del(in, out);
    };
}

Operation coercion(int dim)
{
    return [dim](Geom& g) {
        vnbase::Prop in, out;
        g.coerce(dim, in, out);
    };
}

// Fails the operation at every drop of the polygons in turn until it runs through: each failure
// leaves the record, the history and the real geometry as they were.
template <typename Make>
void expectAllOrNothing(const std::string& name, const Make& make, const Operation& op)
{
    int failures = 0;
    for (int failAt = 1; failAt < 100; ++failAt) {
        const auto g = make();
        const std::vector<char> before = payloadOf(*g);
        const auto history = g->getAssocHistory();
        const auto real = g->geomRealConstPtr();
        g->failAt = failAt;
        try {
            op(*g);
        } catch (const vnbase::Exception& e) {
            ASSERT_EQ(e.getMessage(0), "Injected_failure") << name << " at " << failAt << ": " << e.toString();
            ++failures;
            EXPECT_EQ(payloadOf(*g), before) << name << " failing at drop " << failAt;
            EXPECT_EQ(g->getAssocHistory(), history) << name << " failing at drop " << failAt;
            EXPECT_EQ(g->geomRealConstPtr(), real) << name << " failing at drop " << failAt;
            continue;
        }
        break;
    }
    EXPECT_GT(failures, 0) << name << ": no step dropped the polygons";
}

class GeomVirtualDelFailure : public StandInKernelTest {};

TEST_F(GeomVirtualDelFailure, DeletionsAndCoercionsOf3DAreAllOrNothing)
{
    const auto make = [] {
        return failingOver<Geom3Virtual>(Tolvex3Part::fromTables(blocktesting::stackedBlocks()));
    };
    expectAllOrNothing("delete a domain", make, deletion("subdomain", {1}));
    expectAllOrNothing("delete the face between the domains", make, deletion("face", {1}));
    for (int dim : {0, 1, 2, 3})
        expectAllOrNothing("coerce to " + std::to_string(dim), make, coercion(dim));
}

TEST_F(GeomVirtualDelFailure, DeletionsAndCoercionsOf2DAreAllOrNothing)
{
    const auto make = [] { return failingOver<Geom2Virtual>(virtualenttesting::twoSquares()); };
    expectAllOrNothing("delete a domain", make, deletion("subdomain", {1}));
    expectAllOrNothing("delete the edge between the domains", make, deletion("edge", {1}));
    for (int dim : {0, 1})
        expectAllOrNothing("coerce to " + std::to_string(dim), make, coercion(dim));
}

// A coercion changes the type of a copy of the real geometry, never of the one it shares.
TEST_F(GeomVirtualDelFailure, CoercionLeavesASharedRealGeometryAlone)
{
    for (int dim : {0, 1, 2}) {
        SCOPED_TRACE(dim);
        const auto original = failingOver<Geom3Virtual>(Tolvex3Part::fromTables(blocktesting::stackedBlocks()));
        const std::vector<char> before = payloadOf(*original);
        const int realType = original->geomRealConstRef().geomReal().getType();
        const std::shared_ptr<Geom> copy = original->duplicateVirt();
        coercion(dim)(*copy);
        EXPECT_EQ(copy->getType(), dim);
        EXPECT_EQ(original->geomRealConstRef().geomReal().getType(), realType);
        EXPECT_EQ(payloadOf(*original), before);
    }
}

}  // namespace
