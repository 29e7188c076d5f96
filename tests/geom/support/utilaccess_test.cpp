/*
 * Checks how two geometry utilities are handed out: each sits in a static holder that a test fills
 * with a fake and empties again, and an accessor function either returns a shared pointer to what
 * the holder has or throws. The fakes do no geometry, as the tests only compare their identity.
 * The holders outlive a single test, so both accessor tests start and end with theirs empty. A
 * last test walks the shared libraries loaded into the process and expects the kernel not to be
 * among them.
 */
#include "tqgeom/icadgeomutil.h"
#include "tqgeom/itolvexgeomutil.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <link.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Results are empty pointers, zero or nothing, since only the address of the object matters to the
// test. Each pure virtual function of the interface needs an override, or make_shared could not
// create the fake; one added to the interface has to be added here too.
class FakeTolvexGeomUtil : public ITolvexGeomUtil {
public:
    std::shared_ptr<TolvexCurve2> approxArcLengthSplineCurve(const GeomCurve2&, double, double, int, double,
                                                             bool) const override
    {
        return {};
    }
    std::shared_ptr<TolvexCurve3> approxArcLengthSplineCurve(const GeomCurve3&, double, double, int, double,
                                                             bool) const override
    {
        return {};
    }
    std::shared_ptr<GeomCurve2> createBSplineCurve2(int, int, const double*, const double*, bool) const override
    {
        return {};
    }
    std::shared_ptr<GeomCurve3> createBSplineCurve3(int, int, const double*, const double*, bool) const override
    {
        return {};
    }
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>&, int, bool, vnbase::Prop&, vnbase::Prop&,
                              vnutil::RunInfo&) const override
    {
        return {};
    }
    void selfCsg(Geom&, std::vector<std::shared_ptr<Geom>>&, vnbase::Prop&, vnbase::Prop&,
                 vnutil::RunInfo&) const override
    {
    }
    std::shared_ptr<GeomPart> createEmptyPart(int) const override { return {}; }
    std::shared_ptr<Geom> createBezierCurve(int, const Array<double, 2>&) const override { return {}; }
    std::shared_ptr<Geom2> createRectangle(int, const std::string&, double, double, double, double) const override
    {
        return {};
    }
    std::shared_ptr<Geom2> createEllipse(int, const std::string&, double, double, double, double,
                                         double) const override
    {
        return {};
    }
    std::shared_ptr<Geom3> createSphere(int, const std::string&) const override { return {}; }
    std::shared_ptr<Geom> createLineInBox(const Array<double, 2>&, const LinearEntityData&) const override
    {
        return {};
    }
    std::shared_ptr<Geom3> embedInWorkPlane(const std::shared_ptr<Geom2>&, const vnbase::Prop&) const override
    {
        return {};
    }
    int extrude(std::shared_ptr<Geom>&, vnbase::Prop&, int) const override { return 0; }
    void revolve(std::shared_ptr<Geom>&, vnbase::Prop&, vnbase::Prop&, int) const override {}
    std::shared_ptr<Geom> createGeom2Part() const override { return {}; }
    std::shared_ptr<TolvexCurve2> createBezierCurve2(int, const double*, const double*, const double*) const override
    {
        return {};
    }
    std::shared_ptr<Geom> createPart2(int, bool, const double*, const double*, int, const int*, int, const int*,
                                      const int*, int, const double*, const double*, int, const int*, int,
                                      const int*, const int*, int, const std::vector<std::shared_ptr<TolvexCurve2>>&,
                                      double) const override
    {
        return {};
    }
    std::shared_ptr<Geom> createGeom2(int) const override { return {}; }
    std::shared_ptr<Geom3> createGeomFromMesh(const std::vector<double>&, const std::vector<double>&,
                                              const std::vector<double>&, const std::vector<std::vector<int>>&,
                                              const std::vector<int>&, const std::vector<std::vector<int>>&,
                                              const std::vector<std::vector<double>>&, const std::vector<int>&,
                                              const std::vector<int>&, const std::vector<std::vector<int>>&,
                                              const std::vector<std::vector<double>>&, const std::vector<int>&,
                                              const std::vector<std::vector<int>>&, std::vector<MeshRecord>&,
                                              const std::vector<int>&, int, vnutil::SimpleProgress&) const override
    {
        return {};
    }
};

// The csg here has no int between the geometry list and the bool, so it overrides a different
// signature from the csg of the other fake.
class FakeCadGeomUtil : public ICadGeomUtil {
public:
    std::shared_ptr<Geom> csg(std::vector<std::shared_ptr<Geom>>&, bool, vnbase::Prop&, vnbase::Prop&,
                              vnutil::RunInfo&) const override
    {
        return {};
    }
    void calcReimportAssoc(const std::vector<std::shared_ptr<Geom>>&, const std::vector<std::shared_ptr<Geom>>&,
                           const std::vector<std::vector<int>>&, const std::vector<std::vector<int>>&,
                           std::vector<std::shared_ptr<AssocHistory>>&) const override
    {
    }
};

void expectUnavailable(const vnbase::Exception& e, const std::string& detail, const std::string& file)
{
    EXPECT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), detail);
    EXPECT_EQ(e.getFile(0), file);
    EXPECT_EQ(e.getLine(0), "15");
}

TEST(UtilAccessTest, TolvexGeomUtilIsTheInstalledObjectWhileOneIsInstalled)
{
    // The holder may still carry an object from an earlier test in the same process, so it is
    // emptied before the call that has to throw.
    ITolvexGeomUtil::theTolvexGeomUtil.reset();
    expectUnavailable(thrownBy([] { tolvexGeomUtil(); }), "TolvexGeomUtil not available", "itolvexgeomutil");

    auto installed = std::make_shared<FakeTolvexGeomUtil>();
    ITolvexGeomUtil::theTolvexGeomUtil = installed;
    // The fake now has three owners: installed, the holder and util.
    const auto util = tolvexGeomUtil();
    EXPECT_EQ(util.get(), installed.get());

    // The caller's copy keeps the object alive after the holder lets go.
    ITolvexGeomUtil::theTolvexGeomUtil.reset();
    installed.reset();
    // Two of the three owners have let go, which leaves util alone. A count above 1 would mean
    // that the accessor or the holder keeps a further copy somewhere.
    EXPECT_EQ(util.use_count(), 1);
    expectUnavailable(thrownBy([] { tolvexGeomUtil(); }), "TolvexGeomUtil not available", "itolvexgeomutil");
}

TEST(UtilAccessTest, CadGeomUtilIsTheInstalledObjectWhileOneIsInstalled)
{
    ICadGeomUtil::theCadGeomUtil.reset();
    expectUnavailable(thrownBy([] { cadGeomUtil(); }), "CadGeomUtil not available", "icadgeomutil");

    auto installed = std::make_shared<FakeCadGeomUtil>();
    ICadGeomUtil::theCadGeomUtil = installed;
    EXPECT_EQ(cadGeomUtil().get(), installed.get());

    // The local pointer still owns the fake at this point, so the exception below comes from the
    // holder being empty and not from the object being gone.
    ICadGeomUtil::theCadGeomUtil.reset();
    expectUnavailable(thrownBy([] { cadGeomUtil(); }), "CadGeomUtil not available", "icadgeomutil");
}

// The kernel library is installed by the outside kernel library; it never loads it itself.
TEST(UtilAccessTest, TheKernelLibraryDoesNotPullInTheOutsideKernel)
{
    bool geomLoaded = false;
    bool kernelLoaded = false;
    // dl_iterate_phdr takes a plain function pointer, which a capturing lambda cannot become, so
    // the flags travel through this struct and the void pointer.
    struct Seen {
        bool* geom;
        bool* kernel;
    } seen{&geomLoaded, &kernelLoaded};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // Constructing a std::string from a null pointer is undefined, hence the test of
            // dlpi_name first.
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            auto* s = static_cast<Seen*>(data);
            if (name.find("libtqgeom.so") != std::string::npos) *s->geom = true;
            if (name.find("libtqtolvexgeom") != std::string::npos) *s->kernel = true;
            // Zero keeps the walk going; any other value would end it before the remaining
            // libraries were looked at.
            return 0;
        },
        &seen);
    // Gives the next check its meaning: if the walk saw no library names, or the geometry library
    // were linked statically, kernelLoaded would stay false for the wrong reason.
    EXPECT_TRUE(geomLoaded);
    EXPECT_FALSE(kernelLoaded);
}

}  // namespace
