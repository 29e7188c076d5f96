#pragma once

// Forward declarations of the solver library's types, for headers that only name them.
class Solution;
class FullSol;
class VectorPair;
class SolutionBlockData;
class SolutionStatic;
class ROMData;
