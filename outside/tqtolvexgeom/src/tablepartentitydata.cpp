#include "tqtolvexgeom/tolvextablepart.h"

#include "stubkit/recorder.h"
#include "tableprefetch.h"
#include "tqarray/array.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using tqtolvexgeom::PartTables;

namespace {

template <int D>
const auto& entitydataCurveOf(const PartTables::Edge& e)
{
    if constexpr (D == 2)
        return e.curve2;
    else
        return e.curve3;
}

// A list of distinct items in the order first met, with each item's position found by hash: open
// addressing with linear probes in a power-of-two table at most half full, sized once for the
// most items the list is told it can meet.
template <typename T>
class EntitydataIndexedList {
public:
    EntitydataIndexedList(std::vector<std::shared_ptr<T>>& list, std::size_t most) : list_(list)
    {
        list_.clear();
        std::size_t size = 16;
        while (size < 2 * most) {
            size *= 2;
            --shift_;
        }
        slots_.assign(size, {nullptr, 0});
    }

    // The position of item in the list, appended when it is not there yet; at most the number
    // of items told.
    int indexOf(const std::shared_ptr<T>& item)
    {
        const T* key = item.get();
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = home(key);
        for (; slots_[at].first; at = (at + 1) & mask)
            if (slots_[at].first == key) return slots_[at].second;
        slots_[at] = {key, static_cast<int>(list_.size())};
        list_.push_back(item);
        return slots_[at].second;
    }

    // Where the search for key starts, for a prefetch.
    const void* homeSlot(const T* key) const { return &slots_[home(key)]; }

private:
    // Fibonacci hashing of the address: the product's top bits.
    std::size_t home(const T* key) const
    {
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>(address * 0x9E3779B97F4A7C15ull >> shift_);
    }

    std::vector<std::shared_ptr<T>>& list_;
    std::vector<std::pair<const T*, int>> slots_;
    // 64 less the table's bits.
    int shift_ = 60;
};

// The stand-in's curve classes by their class ids' stems ("Tolvex" + stem + dimension digit).
std::string entitydataTypeName(const std::string& classId)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> names{{{"Line", "line"},
                                                                                  {"Arc", "arc"},
                                                                                  {"Ellipse", "ellipse"},
                                                                                  {"Polyline", "polyline"},
                                                                                  {"Bezier", "bezier"},
                                                                                  {"BSpline", "bspline"}}};
    const std::string_view id(classId);
    constexpr std::string_view prefix = "Tolvex";
    if (id.size() > prefix.size() + 1 && id.starts_with(prefix) && (id.back() == '2' || id.back() == '3')) {
        const std::string_view stem = id.substr(prefix.size(), id.size() - prefix.size() - 1);
        for (const auto& [from, to] : names)
            if (stem == from) return std::string(to);
    }
    return classId;
}

vnvec::DVec3 entitydataPointAt(const GeomCurve2& c, double t)
{
    double x[3] = {0, 0, 0};
    c.evalDeriv(0, x, nullptr, nullptr, nullptr, t);
    return {x[0], x[1], 0.0};
}

vnvec::DVec3 entitydataPointAt(const GeomCurve3& c, double t)
{
    double x[3] = {0, 0, 0};
    c.evalDeriv(0, x, nullptr, nullptr, nullptr, t);
    return {x[0], x[1], x[2]};
}

}  // namespace

template <class Base>
void TolvexTablePart<Base>::indexManifolds()
{
    EntitydataIndexedList<Curve> curves(curveList_, tables_.edges.size());
    EntitydataIndexedList<TolvexSurf> surfaces(surfaceList_, tables_.faces.size());
    edgeCurve_.clear();
    edgeCurve_.reserve(tables_.edges.size());
    // Each edge's curve and its home slot asked for a few edges ahead, likewise each face's surface.
    const auto edgeCurve = [](const PartTables::Edge& edge) { return entitydataCurveOf<SDIM>(edge).get(); };
    const auto curveSlot = [&](const PartTables::Edge& edge) { return curves.homeSlot(edgeCurve(edge)); };
    for (std::size_t e = 0; e < tables_.edges.size(); ++e) {
        tqtolvexgeom::prefetchAhead(tables_.edges, e, edgeCurve);
        tqtolvexgeom::prefetchAhead(tables_.edges, e, curveSlot);
        const std::shared_ptr<Curve>& curve = entitydataCurveOf<SDIM>(tables_.edges[e]);
        edgeCurve_.push_back(curve ? curves.indexOf(curve) : -1);
    }
    const auto faceSurface = [](const PartTables::Face& face) { return face.surface.get(); };
    const auto surfaceSlot = [&](const PartTables::Face& face) { return surfaces.homeSlot(faceSurface(face)); };
    for (std::size_t f = 0; f < tables_.faces.size(); ++f) {
        tqtolvexgeom::prefetchAhead(tables_.faces, f, faceSurface);
        tqtolvexgeom::prefetchAhead(tables_.faces, f, surfaceSlot);
        if (tables_.faces[f].surface) surfaces.indexOf(tables_.faces[f].surface);
    }
}

template <class Base>
void TolvexTablePart<Base>::getVtxInt(Array<int, 2>& out, bool) const
{
    std::vector<std::pair<bool, int>> isolation;
    tableVtxIsolDomExt(isolation);
    out.resize(std::size_t{1}, isolation.size());
    for (std::size_t v = 0; v < isolation.size(); ++v) out(0, v) = isolation[v].first ? isolation[v].second : 0;
}

template <class Base>
void TolvexTablePart<Base>::getVtxDbl(Array<double, 2>& out) const
{
    out.resize(static_cast<std::size_t>(SDIM), tables_.vertices.size());
    for (std::size_t v = 0; v < tables_.vertices.size(); ++v)
        for (int i = 0; i < SDIM; ++i) out(static_cast<std::size_t>(i), v) = tables_.vertices[v].coord[i];
}

template <class Base>
void TolvexTablePart<Base>::getEdgInt(Array<int, 2>& out, bool) const
{
    out.resize(std::size_t{3}, tables_.edges.size());
    for (std::size_t e = 0; e < tables_.edges.size(); ++e) {
        out(0, e) = tables_.edges[e].start;
        out(1, e) = tables_.edges[e].end;
        out(2, e) = edgeCurve_[e];
    }
}

template <class Base>
void TolvexTablePart<Base>::getEdgDbl(Array<double, 2>& out) const
{
    out.resize(std::size_t{2}, tables_.edges.size());
    for (std::size_t e = 0; e < tables_.edges.size(); ++e) {
        out(0, e) = tables_.edges[e].t0;
        out(1, e) = tables_.edges[e].t1;
    }
}

template <class Base>
void TolvexTablePart<Base>::getMfdTypes(std::vector<std::string>& out) const
{
    out.clear();
    for (const auto& curve : curveList_) out.push_back(entitydataTypeName(curve->getClassID()));
    for (const auto& surface : surfaceList_) out.push_back(surface->getClassID());
}

template <class Base>
void TolvexTablePart<Base>::createNativeCurve(const std::shared_ptr<Curve>& curve, double tol)
{
    tqstub::record(SDIM == 2 ? "Tolvex2Part::createNativeCurve" : "Tolvex3Part::createNativeCurve", curve, tol);
    PartTables t;
    t.sdim = SDIM;
    const double t0 = curve->getParMin(0), t1 = curve->getParMax(0);
    t.vertices.push_back({entitydataPointAt(*curve, t0)});
    const bool closed = curve->isClosed(tol);
    if (!closed) t.vertices.push_back({entitydataPointAt(*curve, t1)});
    const int end = closed ? 0 : 1;
    if constexpr (SDIM == 2)
        t.edges.push_back(tqtolvexgeom::edge2(0, end, curve, t0, t1, 0, 0));
    else
        t.edges.push_back(tqtolvexgeom::edge3(0, end, curve, t0, t1));
    replaceTables(std::move(t), nullptr);
}

#define TQ_TABLEPART_ENTITY_DATA(Base)                                                                      \
    template void TolvexTablePart<Base>::indexManifolds();                                                  \
    template void TolvexTablePart<Base>::getVtxInt(Array<int, 2>&, bool) const;                             \
    template void TolvexTablePart<Base>::getVtxDbl(Array<double, 2>&) const;                                \
    template void TolvexTablePart<Base>::getEdgInt(Array<int, 2>&, bool) const;                             \
    template void TolvexTablePart<Base>::getEdgDbl(Array<double, 2>&) const;                                \
    template void TolvexTablePart<Base>::getMfdTypes(std::vector<std::string>&) const;                      \
    template void TolvexTablePart<Base>::createNativeCurve(const std::shared_ptr<TolvexTablePart<Base>::Curve>&, \
                                                           double);

TQ_TABLEPART_ENTITY_DATA(Geom2Part)
TQ_TABLEPART_ENTITY_DATA(Geom3Part)
#undef TQ_TABLEPART_ENTITY_DATA
