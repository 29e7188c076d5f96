#pragma once

namespace vngeom {

// The numeric settings of a CSG run, and the default tolerances of geometry objects and their
// operations. The setters store their value unchecked.
class CsgParam {
public:
    // Geometric tolerance, relative to the object's scale.
    static constexpr double defaultGTol = 1e-10;
    static constexpr double defaultResTol = 1e-4;
    static constexpr double defaultRepairTol = 1e-4;

    double getGTol() const { return gtol_; }
    double getRepairTol() const { return repairTol_; }
    double getIterFactor() const { return iterFactor_; }
    int getPolRes() const { return polRes_; }
    double getResTol() const { return resTol_; }
    // 5 times the iteration factor, truncated toward zero.
    int getShootIter() const { return static_cast<int>(5.0 * iterFactor_); }

    void setGTol(double gtol) { gtol_ = gtol; }
    void setRepairTol(double repairTol) { repairTol_ = repairTol; }

private:
    double gtol_ = defaultGTol;
    double iterFactor_ = 1.0;
    int polRes_ = 50;
    double resTol_ = defaultResTol;
    double repairTol_ = defaultRepairTol;
};

}  // namespace vngeom
