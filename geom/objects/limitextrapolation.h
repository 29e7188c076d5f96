#pragma once

// Three-point Lagrange extrapolation to distance 0 of values taken at distances 1 (last), s
// (middle) and t (earliest), the distances relative to the last one's.
struct LimitWeights {
    double last, middle, earliest;
};

inline LimitWeights limitWeights(double s, double t)
{
    return {s * t / ((1 - s) * (1 - t)), -t / ((1 - s) * (s - t)), s / ((1 - t) * (s - t))};
}
