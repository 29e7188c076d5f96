/*
 * Gives EvalConst a list of "name = expression" definitions, then checks the values of later
 * expressions, the wording of refusals and that a copied evaluator still knows the names. Results
 * are compared as complex numbers through evalExprComplex, with i and j both the imaginary unit.
 * evalExpr returns a plain double and refuses a result whose imaginary part is not zero.
 */
#include "tqnutil/evalconst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct ExpressionCase {
    std::string expression;
    std::complex<double> value;
};

TEST(EvalConst, DefinitionsAndExpressions)
{
    // The empty entry is skipped, and b builds on the a before it: b = 2^3 - 1 = 7, so b / a is
    // 3.5.
    EvalConst evaluator({"a = 2", "", "b = a^3 - 1", "  z = 1 + 2*i  "});
    const ExpressionCase cases[] = {
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"-2^2", -4.0},
        {"2^-1", 0.5},
        {"2^3^2", 512.0},
        {"b / a", 3.5},
        {"1.5e2", 150.0},
        {"sqrt(16) + abs(-3)", 7.0},
        {"exp(0) + log(1) + cos(0) + sin(0) + tan(0)", 2.0},
        {"pi", std::numbers::pi},
        {"z * j", {-2.0, 1.0}},
        {"sqrt(-4)", {0.0, 2.0}},
        {"abs(3 + 4 * i)", 5.0},
    };
    for (const auto& c : cases) {
        const std::complex<double> value = evaluator.evalExprComplex(c.expression);
        EXPECT_NEAR(c.value.real(), value.real(), 1e-14) << c.expression;
        EXPECT_NEAR(c.value.imag(), value.imag(), 1e-14) << c.expression;
    }
    EXPECT_EQ(7.0, evaluator.evalExpr("b"));
}

TEST(EvalConst, RefusalsNameTheNameOrThePosition)
{
    EvalConst evaluator({"a = 1"});
    // Positions count from 1, so "1 +" fails at 4, just past its three characters, and "2 3" at 3,
    // where the second number starts.
    const std::pair<std::string, std::string> cases[] = {
        {"a + q", "unknown name \"q\""},
        {"1 +", "position 4"},
        {"(1", "position 3"},
        {"2 3", "position 3"},
        {"1 + i", "non-zero imaginary part"},
        {std::string(300, '(') + "1" + std::string(300, ')'), "nested too deeply"},
    };
    for (const auto& [expression, text] : cases) {
        try {
            evaluator.evalExpr(expression);
            ADD_FAILURE() << expression;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(text)) << expression << ": " << e.what();
        }
    }
    EXPECT_THROW(EvalConst({"b"}), std::invalid_argument);
    EXPECT_THROW(EvalConst({"b = c"}), std::invalid_argument);
}

TEST(EvalConst, CopiesShareTheDefinitions)
{
    EvalConst first({"k = 4"});
    EvalConst copy(first);
    EXPECT_EQ(4.0, copy.evalExpr("k"));
}

}  // namespace
