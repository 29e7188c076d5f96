#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/vnhashmap.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The CAD-ids file written with a model export, parsed: per body the face, edge and vertex ids
// with their pairs of numbers, the face-id lists of edge-colour mode, attribute names, the colour
// mode and the reader's switches. Users read the members directly.
class TQUTIL_API SkarboTextFileData {
public:
    using IdMap = std::map<int, std::pair<int, int>>;
    using IdListMap = VnHashMap<std::pair<int, int>, std::vector<int>, VnHashFun, VnHashComp>;

    // Fills a newly constructed record from the file. With allowDuplicateIds false an id may
    // appear only once per body and kind ("EntityId: " ids count for all three kinds). Throws
    // "Cannot_open_file", leaving the record untouched, or "Internal_error_translating_CAD_model"
    // keeping what the lines before stored.
    void parseFile(const std::wstring& path, bool allowDuplicateIds);

    std::string containerAttribName;
    std::string containerAttribValue;
    std::string assocAttribName;
    std::string identifierAttribName;
    bool hasEdgeColorAttrib = false;
    bool hasColorAttrib = false;
    bool trueColor = false;
    std::string prefixedAttribName;
    bool checkMissingPSIDs = false;
    std::set<std::string> unchangedBodyNames;
    std::set<std::string> unchangedBodyIds;
    bool hasBodyNames = false;
    bool hasKeyPrefixes = false;
    // Body name or key prefix to body index; the empty text is the default body 0.
    std::map<std::string, int> bodyIndex;
    // Per body, in body-index order; never null.
    std::vector<std::shared_ptr<IdMap>> faceIds;
    std::vector<std::shared_ptr<IdMap>> edgeIds;
    std::vector<std::shared_ptr<IdMap>> vertexIds;
    std::vector<std::shared_ptr<IdListMap>> faceIdLists;
};
