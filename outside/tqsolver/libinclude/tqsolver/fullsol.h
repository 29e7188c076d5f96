#pragma once

#include "tqsolver/export.h"

#include "tqarray/vector.h"

#include <complex>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vnbase {
class Prop;
}

// A solution vector and its time derivative, of one length.
class TQSOLVER_API VectorPair {
public:
    VectorPair(std::size_t length, bool complex);

    // The number of values of each vector.
    std::size_t size() const;

private:
    Vector u_;
    Vector ut_;
};

// The values of a solution as pairs of solution vectors; a new one holds none.
class TQSOLVER_API FullSol {
public:
    FullSol();
    virtual ~FullSol();

    // Holds pairCount pairs of length values each afterwards (a negative number counts as 0); the
    // name, the value and the two trailing flags are only recorded.
    void init(int length, int pairCount, bool complex, const std::string& name, const std::complex<double>& value,
              bool first, bool second);
    // Puts a new set in place that holds the number of pairs as the int "fullsol.npairs".
    void getExch(std::shared_ptr<vnbase::Prop>& set) const;
    const std::vector<VectorPair>& getVectorPairs() const;

private:
    friend class Solution;

    std::vector<VectorPair> pairs_;
};
