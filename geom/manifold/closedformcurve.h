#pragma once

#include "tqgeom/geomcurve2.h"
#include "tqutil/vnvec.h"

#include <cmath>

// A plane curve over [0, length] (its parameter range) in arc-length parametrisation recognised from its own
// evaluation as a segment start + t u or as a circular arc about a centre, so that points are
// projected onto it without iterating. Any other curve is not recognised.
class ClosedFormCurve {
public:
    // Not recognised.
    ClosedFormCurve() = default;
    // The model is taken from the point and derivatives at 0 and must reproduce the curve
    // within 1e-12 of its size at parameters spread over the whole range, the end included.
    static ClosedFormCurve of(const GeomCurve2& curve);

    bool recognised() const { return kind_ != Kind::none; }
    // The parameter of the nearest point of a recognised curve and the distance to it; of two
    // nearest ends the start. A point that is not finite is not projected (false).
    bool project(const vnvec::DVec2& p, double& t, double& dist) const
    {
        if (!(std::isfinite(p.x()) && std::isfinite(p.y()))) return false;
        if (kind_ == Kind::segment)
            projectOntoSegment(p, t, dist);
        else
            projectOntoArc(p, t, dist);
        return true;
    }

private:
    enum class Kind { none, segment, arc };

    vnvec::DVec2 at(double t) const;
    bool reproduces(const GeomCurve2& curve) const;
    void projectOntoSegment(const vnvec::DVec2& p, double& t, double& dist) const;
    void projectOntoArc(const vnvec::DVec2& p, double& t, double& dist) const;

    Kind kind_ = Kind::none;
    double length_ = 0;
    vnvec::DVec2 start_;
    vnvec::DVec2 end_;
    // The unit direction of a segment.
    vnvec::DVec2 direction_;
    // An arc: centre + radius (cos, sin)(startAngle + sense t / radius).
    vnvec::DVec2 centre_;
    double radius_ = 0;
    double startAngle_ = 0;
    double sense_ = 1;
};
