#include "tqnutil/evalconst.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

using Complex = std::complex<double>;
using Names = std::map<std::string, Complex>;

// Nesting deeper than this (parentheses, signs, powers, calls) is refused.
constexpr int maxDepth = 200;

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Recursive descent over one expression:
//   sum := product (('+' | '-') product)*    product := signed (('*' | '/') signed)*
//   signed := ('-' | '+') signed | power     power := primary ('^' signed)?
//   primary := number | name | function '(' sum ')' | '(' sum ')'
class Parser {
public:
    Parser(std::string text, const Names& names) : text_(std::move(text)), names_(names) {}

    Complex parse()
    {
        Complex value = sum();
        skipBlanks();
        if (pos_ != text_.size()) fail();
        return value;
    }

private:
    struct Depth {
        explicit Depth(int& depth) : depth_(depth)
        {
            if (++depth_ > maxDepth) throw std::invalid_argument("expression nested too deeply");
        }
        ~Depth() { --depth_; }
        int& depth_;
    };

    [[noreturn]] void fail() const
    {
        throw std::invalid_argument("syntax error at position " + std::to_string(pos_ + 1) + " of \"" + text_ + "\"");
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    bool take(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    Complex sum()
    {
        Complex value = product();
        for (;;) {
            if (take('+')) {
                value += product();
            } else if (take('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    Complex product()
    {
        Complex value = signedPower();
        for (;;) {
            if (take('*')) {
                value *= signedPower();
            } else if (take('/')) {
                value /= signedPower();
            } else {
                return value;
            }
        }
    }

    Complex signedPower()
    {
        Depth depth(depth_);
        // 0 - x rather than -x: a real value keeps +0 as its imaginary part (sqrt(-4) is 2i).
        if (take('-')) return Complex() - signedPower();
        if (take('+')) return signedPower();
        Complex base = primary();
        if (!take('^')) return base;
        Complex exponent = signedPower();
        if (base.imag() == 0.0 && exponent.imag() == 0.0 && (base.real() >= 0.0 || exponent.real() == std::round(exponent.real())))
            return std::pow(base.real(), exponent.real());
        return std::pow(base, exponent);
    }

    Complex primary()
    {
        skipBlanks();
        if (pos_ >= text_.size()) fail();
        if (take('(')) {
            Complex value = sum();
            if (!take(')')) fail();
            return value;
        }
        if (isNameStart(text_[pos_])) return named();
        return number();
    }

    Complex number()
    {
        double value = 0.0;
        const char* begin = text_.data() + pos_;
        auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value, std::chars_format::general);
        if (error != std::errc() && error != std::errc::result_out_of_range) fail();
        pos_ += static_cast<std::size_t>(end - begin);
        return value;
    }

    Complex named()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        const std::string name = text_.substr(start, pos_ - start);
        if (auto found = names_.find(name); found != names_.end()) return found->second;
        if (name == "i" || name == "j") return Complex(0.0, 1.0);
        if (name == "pi") return std::numbers::pi;
        if (isFunction(name)) {
            if (!take('(')) fail();
            Complex argument = sum();
            if (!take(')')) fail();
            return apply(name, argument);
        }
        throw std::invalid_argument("unknown name \"" + name + "\"");
    }

    static bool isFunction(const std::string& name)
    {
        return name == "sin" || name == "cos" || name == "tan" || name == "exp" || name == "log" || name == "sqrt" ||
               name == "abs";
    }

    // Real arguments stay on the real functions where those are defined.
    static Complex apply(const std::string& name, Complex x)
    {
        const bool real = x.imag() == 0.0;
        if (name == "sin") return real ? Complex(std::sin(x.real())) : std::sin(x);
        if (name == "cos") return real ? Complex(std::cos(x.real())) : std::cos(x);
        if (name == "tan") return real ? Complex(std::tan(x.real())) : std::tan(x);
        if (name == "exp") return real ? Complex(std::exp(x.real())) : std::exp(x);
        if (name == "log") return real && x.real() > 0.0 ? Complex(std::log(x.real())) : std::log(x);
        if (name == "sqrt") return real && x.real() >= 0.0 ? Complex(std::sqrt(x.real())) : std::sqrt(x);
        return std::abs(x);
    }

    const std::string text_;
    const Names& names_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isName(const std::string& text)
{
    if (text.empty() || !isNameStart(text[0])) return false;
    for (char c : text)
        if (!isNameChar(c)) return false;
    return true;
}

}  // namespace

struct EvalConst::Impl {
    Names names;
};

EvalConst::EvalConst(const std::vector<std::string>& definitions) : impl_(std::make_shared<Impl>())
{
    for (const std::string& definition : definitions) {
        if (trimmed(definition).empty()) continue;
        const std::size_t equals = definition.find('=');
        const std::string name = trimmed(definition.substr(0, equals));
        if (equals == std::string::npos || !isName(name))
            throw std::invalid_argument("definition \"" + definition + "\" is not of the form name = expression");
        impl_->names[name] = Parser(definition.substr(equals + 1), impl_->names).parse();
    }
}

EvalConst::~EvalConst() = default;

std::complex<double> EvalConst::evalExprComplex(const std::string& expression)
{
    return Parser(expression, impl_->names).parse();
}

double EvalConst::evalExpr(const std::string& expression)
{
    const Complex value = evalExprComplex(expression);
    if (value.imag() != 0.0)
        throw std::invalid_argument("\"" + expression + "\" has a non-zero imaginary part");
    return value.real();
}
