#pragma once

// Forward declarations of the extended-mesh library's types, for code that only names them.
class Xmesh;
class XModel;
class XmeshLock;
class NativeModelEntityProvider;
class PostInterp;
class XEvalConst;
class TempDbsHandle;
