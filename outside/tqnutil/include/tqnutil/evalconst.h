#pragma once

#include "tqnutil/export.h"

#include <complex>
#include <memory>
#include <string>
#include <vector>

// Evaluator of constant expressions. Each definition is "name = expression", evaluated in order,
// so later ones may use earlier names; empty definitions are ignored. Expressions take numbers
// in the C locale's form, + - * / ^ (right-associative), unary minus, parentheses, i and j for the
// imaginary unit, pi, and sin cos tan exp log sqrt abs. An unknown name or a syntax error throws
// std::invalid_argument naming the name or the position. Copies share their state.
class TQNUTIL_API EvalConst {
public:
    explicit EvalConst(const std::vector<std::string>& definitions);
    ~EvalConst();

    // Also throws std::invalid_argument for a value with a non-zero imaginary part.
    double evalExpr(const std::string& expression);
    std::complex<double> evalExprComplex(const std::string& expression);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};
