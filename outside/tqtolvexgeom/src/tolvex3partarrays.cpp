/*
 * Holds a part's kernel arrays and serves them: the constructor moves them into one shared,
 * read-only object, and the getters read them through kernelArrays().
 */
#include "tqtolvexgeom/tolvex3part.h"

#include <string>
#include <utility>

Tolvex3Part::Tolvex3Part(tqtolvexgeom::KernelArrays arrays)
    : kernelArrays_(std::make_shared<const tqtolvexgeom::KernelArrays>(std::move(arrays)))
{
    resetEntityData();
}

const tqtolvexgeom::KernelArrays& Tolvex3Part::kernelArrays() const
{
    // A part without arrays answers with this empty set, so the getters give empty tables instead
    // of dereferencing null.
    static const tqtolvexgeom::KernelArrays none;
    return kernelArrays_ ? *kernelArrays_ : none;
}

void Tolvex3Part::getParVtxDbl(Array<double, 2>& out) const { out = kernelArrays().parVtxDbl; }

void Tolvex3Part::getParVtxInt(Array<int, 2>& out) const { out = kernelArrays().parVtxInt; }

void Tolvex3Part::getParEdgDbl(Array<double, 2>& out) const { out = kernelArrays().parEdgDbl; }

void Tolvex3Part::getParEdgInt(Array<int, 2>& out) const { out = kernelArrays().parEdgInt; }

void Tolvex3Part::getFacDbl(Array<double, 2>& out) const { out = kernelArrays().facDbl; }

void Tolvex3Part::getFacInt(Array<int, 2>& out, bool) const { out = kernelArrays().facInt; }

void Tolvex3Part::getMfdPre(std::vector<std::shared_ptr<TolvexCurve2>>& out) const
{
    const auto& curves = kernelArrays().curves2;
    // Appends, so entries already in out stay; getMfdPreTypes clears its output first.
    out.insert(out.end(), curves.begin(), curves.end());
}

void Tolvex3Part::getMfdPreTypes(std::vector<std::string>& out) const
{
    out.clear();
    // A null curve gives an empty string, which keeps names and curves at equal positions.
    for (const auto& curve : kernelArrays().curves2) out.push_back(curve ? curve->getClassID() : std::string());
}
