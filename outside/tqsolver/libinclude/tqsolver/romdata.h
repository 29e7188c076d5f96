#pragma once

#include "tqsolver/export.h"

#include <map>
#include <string>
#include <vector>

// The reduced-order-model data of a solution: items looked up by name, each real or complex,
// with two counts and the real and imaginary parts of a vector.
//
// Every operation records its call, the object first, and obeys an armed failure. An unknown
// name gives false, 0, 0 and empty vectors.
class TQSOLVER_API ROMData {
public:
    ROMData();

    bool isReal(std::string name) const;
    int getM(std::string name) const;
    int getN(std::string name) const;
    std::vector<double> getVectorReal(std::string name) const;
    std::vector<double> getVectorImag(std::string name) const;

    // For tests: the item under the name, replaced when there is one. Not recorded.
    void setItem(const std::string& name, bool real, int m, int n, std::vector<double> re, std::vector<double> im);

private:
    struct Item {
        bool real = false;
        int m = 0;
        int n = 0;
        std::vector<double> re;
        std::vector<double> im;
    };

    // The item under the name, or an empty one.
    const Item& item(const std::string& name) const;

    std::map<std::string, Item> items_;
};
