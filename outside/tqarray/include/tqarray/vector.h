#pragma once

#include <complex>
#include <cstddef>
#include <memory>
#include <vector>

// Real or complex vector of doubles with the real and imaginary parts in separate
// storages. Copies share the storages.
class Vector {
public:
    Vector() = default;

    Vector(std::size_t n, bool complex)
        : re_(std::make_shared<std::vector<double>>(n)),
          im_(complex ? std::make_shared<std::vector<double>>(n) : nullptr),
          complex_(complex),
          initialised_(true)
    {
    }

    double* getdArr() const { return re_ ? re_->data() : nullptr; }
    // Null for a real vector.
    double* getiArr() const { return im_ ? im_->data() : nullptr; }
    std::size_t size() const { return re_ ? re_->size() : 0; }
    std::complex<double> get(std::size_t j) const { return {(*re_)[j], im_ ? (*im_)[j] : 0.0}; }
    bool isComplex() const { return complex_; }
    bool isInitialised() const { return initialised_; }

private:
    std::shared_ptr<std::vector<double>> re_;
    std::shared_ptr<std::vector<double>> im_;
    bool complex_ = false;
    bool initialised_ = false;
};
