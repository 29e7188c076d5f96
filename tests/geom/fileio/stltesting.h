#pragma once

#include "tempdir.h"
#include "tqgeom/stlreader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// STL files for the tests of the STL reader.
namespace stltesting {

using vnvec::DVec3;

// One ASCII facet of the three points.
inline std::string stlFacet(const DVec3& a, const DVec3& b, const DVec3& c)
{
    std::ostringstream out;
    out.precision(17);
    out << "  facet normal 0 0 1\n    outer loop\n";
    for (const DVec3* p : {&a, &b, &c})
        out << "      vertex " << (*p)[0] << ' ' << (*p)[1] << ' ' << (*p)[2] << "\n";
    out << "    endloop\n  endfacet\n";
    return out.str();
}

// A little-endian binary file: an 80-byte header, the count and the facets' corner floats.
inline std::string stlBinary(const std::string& header, std::int32_t count, const std::vector<float>& corners)
{
    std::string out = header;
    out.resize(80, ' ');
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (std::size_t f = 0; f + 9 <= corners.size(); f += 9) {
        out.append(12, '\0');
        out.append(reinterpret_cast<const char*>(corners.data() + f), 36);
        out.append(2, '\0');
    }
    return out;
}

// The corners of every triangle of the reader, in triangle order.
inline std::vector<DVec3> stlCorners(const vngeom::StlReader& reader)
{
    std::vector<DVec3> out;
    for (const auto& t : reader.tris)
        for (const int c : t.corner)
            out.push_back(reader.pts[static_cast<std::size_t>(c)]);
    return out;
}

class StlTest : public TempDirTest {
protected:
    std::unique_ptr<vngeom::StlReader> read(const std::string& content, const std::wstring& name = L"in.stl")
    {
        write(std::string(name.begin(), name.end()), content);
        return std::make_unique<vngeom::StlReader>(widePath(name));
    }
};

}  // namespace stltesting
