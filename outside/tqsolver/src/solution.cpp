#include "tqsolver/solution.h"

Solution::Solution(jobject) {}

Solution::~Solution() = default;

void Solution::serializeRaw(OSerialStream&, vnbase::Prop&) const {}

void Solution::deserializeRaw(ISerialStream&) {}

std::string Solution::getClassID() const { return "Solution"; }
