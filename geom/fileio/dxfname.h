#pragma once

#include <string>

namespace vngeom {

// The encoding, as iconv names it, of a DXF code page such as "ANSI_1252" or "DOS850";
// "CP1252" for a page it does not know.
std::string dxfEncodingOfCodePage(const std::string& page);

// Whether a DXF release ($ACADVER, "AC1021" and later) stores its texts as UTF-8.
bool dxfReleaseIsUtf8(const std::string& release);

// A name of a DXF file as UTF-8: converted from encoding unless utf8, its \U+XXXX escapes
// decoded. A name of ASCII bytes without escapes is returned as it is.
std::string dxfDecodeName(const std::string& raw, bool utf8, const std::string& encoding);

}  // namespace vngeom
