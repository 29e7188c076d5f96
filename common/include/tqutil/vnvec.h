#pragma once

#include "tqutil/tqutil_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace vnvec {

namespace detail {

// Component storage and the arithmetic shared by the fixed-size vectors; V is the vector type.
template <typename V, int N>
class DVecBase {
public:
    static constexpr int size() { return N; }

    DVecBase() = default;
    explicit DVecBase(const std::array<double, N>& c) { std::copy(c.begin(), c.end(), c_); }

    double& operator[](int i) { return c_[i]; }
    double operator[](int i) const { return c_[i]; }

    V& operator+=(const V& o)
    {
        for (int i = 0; i < N; ++i) c_[i] += o.c_[i];
        return self();
    }
    V& operator-=(const V& o)
    {
        for (int i = 0; i < N; ++i) c_[i] -= o.c_[i];
        return self();
    }
    V& operator*=(double s)
    {
        for (int i = 0; i < N; ++i) c_[i] *= s;
        return self();
    }
    V& operator/=(double s)
    {
        for (int i = 0; i < N; ++i) c_[i] /= s;
        return self();
    }

    friend V operator+(V a, const V& b) { return a += b; }
    friend V operator-(V a, const V& b) { return a -= b; }
    friend V operator-(V a) { return a *= -1.0; }
    friend V operator*(V a, double s) { return a *= s; }
    friend V operator*(double s, V a) { return a *= s; }
    friend V operator/(V a, double s) { return a /= s; }
    friend bool operator==(const V& a, const V& b)
    {
        for (int i = 0; i < N; ++i)
            if (a.c_[i] != b.c_[i]) return false;
        return true;
    }

    friend double dot(const V& a, const V& b)
    {
        double s = 0;
        for (int i = 0; i < N; ++i) s += a.c_[i] * b.c_[i];
        return s;
    }
    double norm2() const { return dot(self(), self()); }
    double norm() const { return std::sqrt(norm2()); }

protected:
    double c_[N] = {};

private:
    V& self() { return static_cast<V&>(*this); }
    const V& self() const { return static_cast<const V&>(*this); }
};

}  // namespace detail

// A point or vector of the plane, x then y, with the planar predicates and intersections.
class TQUTIL_API DVec2 : public detail::DVecBase<DVec2, 2> {
public:
    DVec2() = default;
    DVec2(double x, double y) : DVecBase{{x, y}} {}

    double& x() { return c_[0]; }
    double x() const { return c_[0]; }
    double& y() { return c_[1]; }
    double y() const { return c_[1]; }

    // On the left of, or on, the directed line from a to b; false for a NaN coordinate.
    bool inHalfPlane(const DVec2& a, const DVec2& b) const;
    // In the counter-clockwise triangle a, b, c, boundary included; a clockwise one holds no point.
    bool inTriangle(const DVec2& a, const DVec2& b, const DVec2& c) const;
    // Within the absolute distance tol of the line through a and b, at a parameter in
    // [-tol, 1 + tol] of a to b. A segment of zero length holds no point.
    bool onSegment(const DVec2& a, const DVec2& b, double tol) const;

    // Intersection of the segments a to b and c to d: on success this point becomes it and t
    // its parameter on a to b. Equal start points meet at t = 0; nearly parallel segments
    // (|cross| at most 1e-8 times the distance of the start points) do not meet. On failure
    // nothing is written.
    bool segmentIntersect(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double& t);
    // The same for the infinite lines through a, b and through c, d.
    bool lineIntersect(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double& t);
    // The segments a to b and c to d meet, their parameters allowed tol beyond [0, 1]; nearly
    // parallel ones (sine of their angle at most tol) meet when an end point lies on the other.
    static bool segmentsIntersectTol(const DVec2& a, const DVec2& b, const DVec2& c, const DVec2& d, double tol);
    // This point becomes the orthogonal projection of q onto the line through p with direction dir.
    void orthoProjectionOntoLine(const DVec2& p, const DVec2& dir, const DVec2& q);
};

// u.x v.y - u.y v.x
inline double cross(const DVec2& u, const DVec2& v) { return u.x() * v.y() - u.y() * v.x(); }

class TQUTIL_API DVec3 : public detail::DVecBase<DVec3, 3> {
public:
    DVec3() = default;
    DVec3(double x, double y, double z) : DVecBase{{x, y, z}} {}

    double& x() { return c_[0]; }
    double x() const { return c_[0]; }
    double& y() { return c_[1]; }
    double y() const { return c_[1]; }
    double& z() { return c_[2]; }
    double z() const { return c_[2]; }
};

inline DVec3 cross(const DVec3& u, const DVec3& v)
{
    return {u.y() * v.z() - u.z() * v.y(), u.z() * v.x() - u.x() * v.z(), u.x() * v.y() - u.y() * v.x()};
}

class TQUTIL_API DVec4 : public detail::DVecBase<DVec4, 4> {
public:
    DVec4() = default;
    DVec4(double a, double b, double c, double d) : DVecBase{{a, b, c, d}} {}
};

// Length of u x v.
TQUTIL_API double crossNorm(const DVec3& u, const DVec3& v);
TQUTIL_API double triangleArea(const DVec3& a, const DVec3& b, const DVec3& c);

// "[x y]", "[x y z]" with the stream's formatting, no line end.
TQUTIL_API std::ostream& operator<<(std::ostream& os, const DVec2& v);
TQUTIL_API std::ostream& operator<<(std::ostream& os, const DVec3& v);
TQUTIL_API std::ostream& operator<<(std::ostream& os, const DVec4& v);

}  // namespace vnvec

// As the member of the same name, without the point.
TQUTIL_API bool segmentIntersect(const vnvec::DVec2& a, const vnvec::DVec2& b, const vnvec::DVec2& c,
                                 const vnvec::DVec2& d, double& t);
