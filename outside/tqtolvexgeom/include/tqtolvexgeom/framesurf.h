#pragma once

#include "tqtolvexgeom/analyticsurf.h"

#include <array>
#include <vector>

namespace tqtolvexgeom {

// A closed interval of values.
struct Interval {
    double lo;
    double hi;
};

// The values of cos and sin over [a, b], a <= b.
TQTOLVEXGEOM_API Interval cosOver(double a, double b);
TQTOLVEXGEOM_API Interval sinOver(double a, double b);
TQTOLVEXGEOM_API Interval operator*(const Interval& a, const Interval& b);
TQTOLVEXGEOM_API Interval operator*(double s, const Interval& a);
TQTOLVEXGEOM_API Interval operator+(double s, const Interval& a);

// An analytic surface in a frame: origin + a x + b y + c z with (a, b, c) its local coordinates.
// The record's fields are points, vectors, the handedness of the frame (+1 when y = z x x, -1
// when y = x x z), lengths or plain values; a conformal map moves the points, turns the vectors,
// flips the handedness when it reverses orientation and scales the lengths, so every point keeps
// its parameters. Other maps are refused with "Unsupported_operation_on_this_type_of_object".
class TQTOLVEXGEOM_API FrameSurf : public AnalyticSurf {
public:
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                   vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const override;

protected:
    enum class Field { Point, Vector, Hand, Length, Plain };
    // Local position and derivatives: x, xu, xv, xuu, xuv, xvv.
    using Jet = std::array<vnvec::DVec3, 6>;

    // The kinds of the record's fields, one per value (a point or a vector takes three).
    virtual const std::vector<Field>& layout() const = 0;
    // The jet up to order (0 to 2) in local coordinates.
    virtual void local(int order, double u, double v, Jet& jet) const = 0;
    // Intervals holding the local coordinates over [lo, hi].
    virtual std::array<Interval, 3> localBox(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const = 0;

    // The record fits the layout.
    bool fitsLayout(const std::vector<double>& record) const;
    // The frame of a point and two vectors at record[0..8] and the handedness at record[9]: the
    // axis z normalised, the reference direction made orthogonal to it and normalised as x.
    // False when the vectors are zero or parallel or the handedness is not +-1.
    static bool axisFrame(const std::vector<double>& record, std::array<vnvec::DVec3, 4>& frame);
    // Origin, x, y, z.
    void setFrame(const std::array<vnvec::DVec3, 4>& frame) { frame_ = frame; }

    std::vector<double> mappedRecord(const vngeom::Transform& t) const override;
    std::shared_ptr<vngeom::Box> boxOver(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const override;

private:
    std::array<vnvec::DVec3, 4> frame_{};
};

}  // namespace tqtolvexgeom
