#include "tqgeom/geom1part.h"

#include "tqgeom/box.h"
#include "checkedcasts.h"
#include "tqutil/exception.h"
#include "tqgeom/geom1vtx.h"
#include "tqgeom/transform.h"
#include "tqarray/array.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>

namespace {

constexpr const char* geom1partSource = "geom1part";

[[noreturn]] void incompatibleSizes(int line)
{
    throw vnbase::Exception(geom1partSource, line, "Input_parameters_has_incompatible_sizes");
}

bool geom1partIsolated(const Geom1Vtx& v) { return v.up < 1 && v.down < 1; }

// The span of the coordinates, grown as vngeom::Box::extend grows a box; empty without any.
template <typename Coordinate>
vngeom::Box spanOf(std::size_t n, Coordinate coordinate)
{
    if (n == 0)
        return {};
    double lo = coordinate(0), hi = lo;
    for (std::size_t i = 1; i < n; ++i) {
        lo = std::min(lo, coordinate(i));
        hi = std::max(hi, coordinate(i));
    }
    return {lo, hi};
}

// A strict weak order on doubles with every NaN after all numbers.
bool geom1partBefore(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// The positions of coords in increasing order, equal keys in input order; with a positive
// finite eps the keys are the coordinates snapped to the eps grid and of equal keys only the
// first position stays, else the keys are the coordinates and every position stays.
std::vector<int> sortedSnapped(const double* coords, int n, double eps)
{
    const bool snapping = eps > 0.0 && std::isfinite(eps);
    std::vector<double> keys(coords, coords + n);
    if (snapping)
        for (double& x : keys)
            x = std::floor(x / eps + 0.5) * eps;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return geom1partBefore(keys[a], keys[b]); });
    if (snapping)
        order.erase(std::unique(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] == keys[b]; }),
                    order.end());
    return order;
}

}  // namespace

Geom1Vtx::~Geom1Vtx() = default;

std::shared_ptr<vngeom::Box> Geom1Vtx::getCoordBox(GeomMesh::BoxType) const
{
    return std::make_shared<vngeom::Box>(coordinate, coordinate);
}

std::shared_ptr<Geom1Vtx> Geom1Vtx::duplicate() const { return std::make_shared<Geom1Vtx>(coordinate, up, down); }

void Geom1Vtx::transform(const vngeom::Transform& t)
{
    Array<double, 2> point(1, 1);
    point.data()[0] = coordinate;
    t.transformPoints(point);
    coordinate = point.data()[0];
}

Geom1Part::Geom1Part() = default;

Geom1Part::Geom1Part(const Geom1Part& other) = default;

Geom1Part::Geom1Part(int type, const double* coords, int n, double tol) : Geom1(type)
{
    gtol = tol;
    if (n < 0)
        incompatibleSizes(__LINE__);
    double scale = spanOf(static_cast<std::size_t>(n), [coords](std::size_t i) { return coords[i]; }).getScale();
    if (scale == 0.0)
        scale = 1.0;
    const std::vector<int> order = sortedSnapped(coords, n, gtol * scale);

    // Intervals between neighbours from the left: domains 1 .. n'-1, or for a point object
    // voids -(n'-1) .. -1.
    const int kept = static_cast<int>(order.size());
    const int first = type == -1 || type == 1 ? 0 : -kept;
    vertices_.reserve(order.size());
    for (int j = 0; j < kept; ++j) {
        const int up = j + 1 < kept ? first + j + 1 : 0;
        const int down = j > 0 ? first + j : 0;
        vertices_.push_back(std::make_shared<Geom1Vtx>(coords[order[j]], up, down));
    }
    voidsLabeled = true;
    setType(type);
}

Geom1Part::Geom1Part(int type, const double* coords, int n, const std::vector<int*>& upDown, int m, double tol)
    : Geom1(type)
{
    gtol = tol;
    if (m != n || n < 0 || upDown.size() < 2)
        incompatibleSizes(__LINE__);
    const std::vector<double> x(coords, coords + n);
    init(type, x, {std::vector<int>(upDown[0], upDown[0] + n), std::vector<int>(upDown[1], upDown[1] + n)});
}

Geom1Part::~Geom1Part() = default;

std::string Geom1Part::getClassID() const { return "Geom1"; }

std::shared_ptr<Geom> Geom1Part::duplicate() const
{
    auto copy = std::make_shared<Geom1Part>();
    copy->vertices_.reserve(vertices_.size());
    for (const auto& v : vertices_)
        copy->vertices_.push_back(v->duplicate());
    duplicateGeom(*copy);
    return copy;
}

bool Geom1Part::isAssembly() const { return false; }

int Geom1Part::getNumParts() const { return 1; }

bool Geom1Part::isSolid() const
{
    if (type != -1)
        return type == getSDim();
    if (getNumDom() == 0)
        return false;
    return std::none_of(vertices_.begin(), vertices_.end(), [](const auto& v) { return geom1partIsolated(*v); });
}

int Geom1Part::getNumFreeIsolEnt(int dim) const
{
    if (dim == 0)
        return static_cast<int>(
            std::count_if(vertices_.begin(), vertices_.end(), [](const auto& v) { return geom1partIsolated(*v); }));
    return dim == 1 ? getNumDom() : 0;
}

int Geom1Part::getNumVtx() const { return static_cast<int>(vertices_.size()); }

int Geom1Part::getNumDom() const
{
    int largest = 0;
    for (const auto& v : vertices_)
        largest = std::max({largest, v->up, v->down});
    return largest;
}

int Geom1Part::getNumFiniteVoids() const
{
    int smallest = 0;
    for (const auto& v : vertices_)
        smallest = std::min({smallest, v->up, v->down});
    return -smallest;
}

void Geom1Part::getUpDownExt(Array<int, 2>& out) const
{
    out.resize(2, vertices_.size());
    int* table = out.data();
    for (const auto& v : vertices_) {
        *table++ = v->up;
        *table++ = v->down;
    }
}

std::shared_ptr<vngeom::Box> Geom1Part::makeBox(BoxType) const
{
    return std::make_shared<vngeom::Box>(
        spanOf(vertices_.size(), [this](std::size_t i) { return vertices_[i]->coordinate; }));
}

void Geom1Part::getSubMinMaxCoord(int dom, Array<double, 2>& minCoord, Array<double, 2>& maxCoord, BoxType) const
{
    std::vector<double> bounding;
    for (const auto& v : vertices_)
        if (v->up != v->down && (v->up == dom || v->down == dom))
            bounding.push_back(v->coordinate);
    if (bounding.empty())
        throw vnbase::Exception(geom1partSource, __LINE__, "Invalid_domain_number");
    const vngeom::Box box = spanOf(bounding.size(), [&bounding](std::size_t i) { return bounding[i]; });
    minCoord = box.getMinCoord();
    maxCoord = box.getMaxCoord();
}

void Geom1Part::transform(const vngeom::Transform& t, vnbase::Prop&, vnbase::Prop&)
{
    Array<double, 2> points;
    getVtxCoord(points);
    t.transformPoints(points);
    const bool reversing = t.getDet() < 0.0;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        Geom1Vtx& v = *vertices_[i];
        v.coordinate = points.data()[i];
        if (reversing)
            std::swap(v.up, v.down);
    }
    resetBoxes();
}

void Geom1Part::checkValidityImpl(double) const
{
    vnbase::Exception::Params problems;
    for (std::size_t i = 0; i < vertices_.size(); ++i)
        if (!vertices_[i])
            problems.emplace_back("Vertex " + std::to_string(i + 1), "Missing representation");
    if (!problems.empty())
        throw vnbase::Exception(geom1partSource, __LINE__, "The_checked_geometry_is_invalid", problems);
    checkType(type);
}

void Geom1Part::fromMesh1(const std::vector<std::vector<double>>& coords, const std::vector<std::vector<int>>& vtxIdx,
                          const std::vector<int>&, const std::vector<std::vector<int>>& upDown, double tol)
{
    if (vtxIdx.empty() || coords.empty() || upDown.size() < 2)
        incompatibleSizes(__LINE__);
    const std::vector<int>& index = vtxIdx[0];
    const std::vector<double>& x = coords[0];
    const std::size_t n = index.size();
    if (upDown[0].size() < n || upDown[1].size() < n)
        incompatibleSizes(__LINE__);
    for (const int k : index)
        if (k < 0 || static_cast<std::size_t>(k) >= x.size())
            incompatibleSizes(__LINE__);
    std::vector<std::shared_ptr<Geom1Vtx>> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices.push_back(std::make_shared<Geom1Vtx>(x[index[i]], upDown[0][i], upDown[1][i]));
    vertices_.swap(vertices);
    updateType();
    gtol = tol;
    resetBoxes();
}

std::shared_ptr<Geom1Vtx> Geom1Part::getVtx(int i) const { return vertices_[i]; }

void Geom1Part::init(int type, const std::vector<double>& coords, const std::vector<std::vector<int>>& upDown)
{
    const std::size_t n = coords.size();
    if (upDown.size() < 2 || upDown[0].size() != n || upDown[1].size() != n)
        incompatibleSizes(__LINE__);
    // n vertices bound fewer than n intervals of each kind; the numbers size the derived tables.
    const auto bound = static_cast<long long>(n);
    const auto inRange = [bound](long long number) { return number >= -bound && number <= bound; };
    if (!std::all_of(upDown[0].begin(), upDown[0].end(), inRange) ||
        !std::all_of(upDown[1].begin(), upDown[1].end(), inRange))
        throw vnbase::Exception(geom1partSource, __LINE__, "Internal_geometry_error");
    std::vector<std::shared_ptr<Geom1Vtx>> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices.push_back(std::make_shared<Geom1Vtx>(coords[i], upDown[0][i], upDown[1][i]));
    vertices_.swap(vertices);
    resetBoxes();
    setType(type);
}

void Geom1Part::initFromEntities(int type, bool voidsLabeled, double gtol,
                                 std::vector<std::shared_ptr<Geom1Vtx>>& vertices)
{
    this->type = type;
    this->voidsLabeled = voidsLabeled;
    this->gtol = gtol;
    vertices_ = vertices;
    resetBoxes();
}

void Geom1Part::getVtxInt(Array<int, 2>& out, bool ext) const { getUpDown(out, ext); }

void Geom1Part::getVtxDbl(Array<double, 2>& out) const { getVtxCoord(out); }

std::shared_ptr<Geom1Part> geom1part_cast(const std::shared_ptr<Geom>& geom)
{
    constexpr const char* expected = "Geom1Part object expected";
    if (!geom || geom->getClassID() != "Geom1")
        checkedcasts::refuse(geom1partSource, __LINE__, expected);
    return checkedcasts::partCast<Geom1Part>(geom, geom1partSource, __LINE__, expected);
}
