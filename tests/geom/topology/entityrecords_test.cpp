/*
 * Pins the checksum that the vertex base class computes from three coordinates, and its refusal to
 * report tolerances. The derived class supplies stored coordinates and inert answers, so the
 * results under test come from the base.
 */
#include "tqgeom/geom3vtx.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class Vertex : public Geom3Vtx {
public:
    Vertex(double x, double y, double z) : c_{x, y, z} {}
    double getCoord(int index) const override { return c_[index]; }
    bool isIsolated() const override { return false; }
    int getIsolDom() const override { return 0; }
    void getIsolFac(std::vector<int>&) const override {}

private:
    double c_[3];
};

TEST(Geom3VtxTest, ChecksumFoldsMantissasAndExponents)
{
    // Adding 2^-45 to x = 1 keeps the checksum, while adding 2^-38 changes it, so the lowest
    // mantissa bits must not count.
    const struct {
        double x, y, z;
        std::int64_t checksum;
    } cases[] = {
        {0, 0, 0, 6272306182209},
        {0, 0, 1, 6772306182228},
        {1, 0, 0, 7966714480574615756},
        {-1, 0, 0, -7966701929748971316},
        {2, 0, 0, 7966714483681255767},
        {1 + std::ldexp(1.0, -45), 0, 0, 7966714480574615756},
        {1 + std::ldexp(1.0, -38), 0, 0, 7966714480738123125},
        {1, 2, 3, 7973108730575101700},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vertex(c.x, c.y, c.z).calculateChecksum(), c.checksum) << c.x << " " << c.y << " " << c.z;
}

TEST(Geom3VtxTest, TolerancesAreRefusedByTheBase)
{
    const Vertex v(1, 2, 3);
    // The unary plus turns each lambda into a plain function pointer; without it the two pairs
    // would differ in type and the list could not be deduced.
    for (const auto& [call, line] : {std::pair{+[](const Vertex& w) { w.getRelTol(); }, "14"},
                                     std::pair{+[](const Vertex& w) { w.getAbsTol(); }, "19"}}) {
        const vnbase::Exception e = thrownBy([&, call = call] { call(v); });
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.getFile(0), "geom3vtx");
        EXPECT_EQ(e.getLine(0), line);
    }
}

}  // namespace
