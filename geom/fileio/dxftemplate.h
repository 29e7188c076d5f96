#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace vngeom::dxftemplate {

// The computed values of the fixed records by their names: "xmin", "ymin", "xmax", "ymax",
// "seed", "cx", "cy" and "height".
using Values = std::map<std::string, std::string>;

// One group: the code right-aligned in three characters, then the value, each on a line.
void writeGroup(std::ostream& out, int code, std::string_view value);

// The fixed sections; a value "(name)" in them is written as values[name], unpadded.
void writeHeader(std::ostream& out, const Values& values);
void writeClassesTablesBlocks(std::ostream& out, const Values& values);
void writeObjects(std::ostream& out);

}  // namespace vngeom::dxftemplate
