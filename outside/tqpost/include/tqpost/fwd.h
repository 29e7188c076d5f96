#pragma once

// Forward declarations of the post-processing library's types, for code that only names them.
class PostData;
class PostIsoMaker;
class PostFlowMaker;
class PostAberrationMaker;
class PostSpotDiagramMaker;
