#include "tqsolver/solutionblock.h"

#include "values.h"

SolutionBlockData::SolutionBlockData(bool flag) : flag(flag)
{
    tqstub::record("SolutionBlockData::SolutionBlockData", this, flag);
}

SolutionBlockData::~SolutionBlockData() { tqsolver::detail::recordEnd("SolutionBlockData::~SolutionBlockData", this); }

void SolutionBlockData::serializeRaw(OSerialStream&, vnbase::Prop&) const {}

void SolutionBlockData::deserializeRaw(ISerialStream&) {}

std::string SolutionBlockData::getClassID() const { return "SolutionBlockData"; }

SolutionStatic::SolutionStatic() { tqstub::record("SolutionStatic::SolutionStatic", this); }

SolutionStatic::~SolutionStatic() { tqsolver::detail::recordEnd("SolutionStatic::~SolutionStatic", this); }

void SolutionStatic::serializeRaw(OSerialStream&, vnbase::Prop&) const {}

void SolutionStatic::deserializeRaw(ISerialStream&) {}

std::string SolutionStatic::getClassID() const { return "SolutionStatic"; }
