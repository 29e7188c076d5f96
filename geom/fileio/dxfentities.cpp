#include "dxfnumber.h"
#include "tqgeom/dxfreader.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>

namespace vngeom {

namespace {

constexpr const char* dxfentitiesSource = "dxfreader";

// A group of a record read into a member; a mandatory one must occur. A text member takes the
// whole value, which must not be blank.
struct DxfentitiesField {
    int code;
    std::variant<double*, int*, std::string*> target;
    bool mandatory;
};

bool dxfentitiesIsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The value into the target, a text as a name of the file; false when it does not convert.
bool dxfentitiesStore(const DxfReader& reader, const std::string& value, const DxfentitiesField& field)
{
    return std::visit(
        [&](auto* target) {
            if constexpr (std::is_same_v<decltype(target), std::string*>) {
                if (dxfentitiesIsBlank(value))
                    return false;
                *target = reader.decodeName(value);
                return true;
            } else {
                return dxfParseNumber(value, *target);
            }
        },
        field.target);
}

// Reads the record's pairs up to the next code-0 pair: 8 the layer, the Z codes to checkZ, the
// fields into their members, every other group to readCommonCode. Fails when a value does not
// convert or the layer or a mandatory field is missing at the end.
void dxfentitiesReadFields(DxfEntity& record, std::initializer_list<DxfentitiesField> fields,
                           std::initializer_list<int> zCodes)
{
    DxfReader& reader = *record.reader;
    bool layerSeen = false;
    std::uint32_t seen = 0;
    while (reader.code != 0) {
        const int code = reader.code;
        if (code == 8) {
            record.setLayer(reader.value);
            layerSeen = true;
        } else if (std::find(zCodes.begin(), zCodes.end(), code) != zCodes.end()) {
            reader.checkZ(reader.value);
        } else if (const auto field = std::find_if(fields.begin(), fields.end(),
                                                   [code](const DxfentitiesField& f) { return f.code == code; });
                   field != fields.end()) {
            if (!dxfentitiesStore(reader, reader.value, *field))
                reader.throwCorruptFileF(dxfentitiesSource, __LINE__);
            seen |= 1u << (field - fields.begin());
        } else {
            record.readCommonCode(code, reader.value);
        }
        reader.readCodeValuePair();
    }
    bool complete = layerSeen;
    for (std::size_t i = 0; i < fields.size(); ++i)
        complete = complete && (!fields.begin()[i].mandatory || (seen & (1u << i)) != 0);
    if (!complete)
        reader.throwCorruptFileF(dxfentitiesSource, __LINE__);
}

// The number of value, appended to list.
void dxfentitiesAppend(DxfReader& reader, std::vector<double>& list)
{
    double v = 0;
    if (!dxfParseNumber(reader.value, v))
        reader.throwCorruptFileF(dxfentitiesSource, __LINE__);
    list.push_back(v);
}

// The groups of a record with a vertex list: 8 the layer, 10 and 20 appended to x and y, 30 a Z.
bool dxfentitiesVertexGroup(DxfEntity& record, int code, std::vector<double>& x, std::vector<double>& y,
                            bool& layerSeen)
{
    DxfReader& reader = *record.reader;
    switch (code) {
    case 8:
        record.setLayer(reader.value);
        layerSeen = true;
        return true;
    case 10:
        dxfentitiesAppend(reader, x);
        return true;
    case 20:
        dxfentitiesAppend(reader, y);
        return true;
    case 30:
        reader.checkZ(reader.value);
        return true;
    default:
        return false;
    }
}

template <class Number>
void dxfentitiesRead(DxfReader& reader, Number& out)
{
    if (!dxfParseNumber(reader.value, out))
        reader.throwCorruptFileF(dxfentitiesSource, __LINE__);
}

// The pairs of a record read by its own rule up to the next code-0 pair: handle answers whether
// it took the group; the others go to readCommonCode.
template <class Handle>
void dxfentitiesReadPairs(DxfEntity& record, Handle&& handle)
{
    DxfReader& reader = *record.reader;
    while (reader.code != 0) {
        if (!handle(reader.code))
            record.readCommonCode(reader.code, reader.value);
        reader.readCodeValuePair();
    }
}

}  // namespace

DxfEntity::DxfEntity(DxfReader* reader) : reader(reader) {}

DxfEntity::~DxfEntity() = default;

void DxfEntity::convertIfLayerSelected(DxfRunner& runner, DxfLayerGeomsMap& layerGeoms)
{
    const auto selected = layerGeoms.find(layer);
    if (selected != layerGeoms.end())
        convert(runner, selected->second);
}

void DxfEntity::setLayer(const std::string& name)
{
    layer = reader->decodeName(name);
    if (reader->layerSet.insert(layer).second)
        reader->layers.push_back(layer);
}

void DxfEntity::readCommonCode(int code, const std::string& value)
{
    if (code == 67) {
        int space = 0;
        paperSpace = dxfParseNumber(value, space) && space == 1;
        return;
    }
    if (code != 210 && code != 220 && code != 230)
        return;
    if (!dxfParseNumber(value, extrusion[static_cast<std::size_t>(code / 10 - 21)]))
        reader->throwCorruptFileF(dxfentitiesSource, __LINE__);
}

DxfPoint::DxfPoint(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this, {{10, &x, true}, {20, &y, true}}, {30});
}

DxfArc::DxfArc(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this,
                          {{10, &cx, true},
                           {20, &cy, true},
                           {40, &radius, true},
                           {50, &startAngle, true},
                           {51, &endAngle, true}},
                          {30});
}

DxfCircle::DxfCircle(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this, {{10, &cx, true}, {20, &cy, true}, {40, &radius, true}}, {30});
}

DxfEllipse::DxfEllipse(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this,
                          {{10, &cx, true},
                           {20, &cy, true},
                           {11, &majorX, true},
                           {21, &majorY, true},
                           {40, &ratio, true},
                           {41, &startParam, true},
                           {42, &endParam, true}},
                          {30, 31});
}

DxfInsert::DxfInsert(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this,
                          {{2, &blockName, true},
                           {10, &x, true},
                           {20, &y, true},
                           {41, &xScale, false},
                           {42, &yScale, false},
                           {44, &columnSpacing, false},
                           {45, &rowSpacing, false},
                           {50, &rotation, false},
                           {70, &columns, false},
                           {71, &rows, false}},
                          {30});
}

DxfLine::DxfLine(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this, {{10, &x[0], true}, {11, &x[1], true}, {20, &y[0], true}, {21, &y[1], true}},
                          {30, 31});
}

DxfSolid::DxfSolid(DxfReader* reader) : DxfEntity(reader)
{
    dxfentitiesReadFields(*this,
                          {{10, &x[0], true},
                           {11, &x[1], true},
                           {12, &x[2], true},
                           {13, &x[3], true},
                           {20, &y[0], true},
                           {21, &y[1], true},
                           {22, &y[2], true},
                           {23, &y[3], true}},
                          {30, 31, 32, 33});
}

DxfLWPolyLine::DxfLWPolyLine(DxfReader* reader) : DxfEntity(reader)
{
    bool layerSeen = false;
    dxfentitiesReadPairs(*this, [&](int code) {
        if (dxfentitiesVertexGroup(*this, code, x, y, layerSeen))
            return true;
        switch (code) {
        case 42: {
            // A bulge belongs to the vertex read last; the vertices before it without one get 0.
            double b = 0;
            dxfentitiesRead(*reader, b);
            const std::size_t m = std::max(x.size(), y.size());
            while (bulge.size() + 1 < m)
                bulge.push_back(0.0);
            bulge.push_back(b);
            return true;
        }
        case 70:
            dxfentitiesRead(*reader, flags);
            return true;
        default:
            return false;
        }
    });
    if (bulge.size() < x.size())
        bulge.resize(x.size(), 0.0);
    if (!layerSeen || x.empty() || x.size() != y.size())
        reader->throwCorruptFileF(dxfentitiesSource, __LINE__);
}

DxfPolyLine::DxfPolyLine(DxfReader* reader) : DxfEntity(reader)
{
    DxfReader& r = *reader;
    bool layerSeen = false;
    std::size_t vertices = 0;
    for (;;) {
        if (r.isPair(0, "SEQEND")) {
            if (!layerSeen)
                r.throwCorruptFileF(dxfentitiesSource, __LINE__);
            // The SEQEND belongs to the polyline.
            do
                r.readCodeValuePair();
            while (r.code != 0);
            // Polyface and polygon meshes are faces, not a polyline through their vertices.
            if ((flags & (16 | 64)) != 0) {
                r.unsupportedEntities.insert("POLYLINE (mesh)");
                x.clear();
                y.clear();
                bulge.clear();
            }
            return;
        }
        if (r.code == 8) {
            setLayer(r.value);
            layerSeen = true;
        } else if (r.code == 70) {
            dxfentitiesRead(r, flags);
        } else if (r.isPair(0, "VERTEX")) {
            r.readCodeValuePair();
            ++vertices;
            bool dropped = false;
            // The VERTEX column: its own layer, extrusion and all other groups are ignored.
            while (r.code != 0) {
                switch (r.code) {
                case 10:
                    dxfentitiesAppend(r, x);
                    break;
                case 20:
                    dxfentitiesAppend(r, y);
                    break;
                case 30:
                    r.checkZ(r.value);
                    break;
                case 42:
                    dxfentitiesAppend(r, bulge);
                    break;
                case 70: {
                    int vertexFlags = 0;
                    dxfentitiesRead(r, vertexFlags);
                    // A frame control point of a spline fit, or a face record, which is no point.
                    dropped = ((vertexFlags & 16) != 0 && (flags & 4) != 0) ||
                              ((vertexFlags & 128) != 0 && (vertexFlags & 64) == 0);
                    break;
                }
                default:
                    break;
                }
                r.readCodeValuePair();
            }
            if (bulge.size() < vertices)
                bulge.push_back(0.0);
            if (x.size() != vertices || y.size() != vertices || bulge.size() != vertices)
                r.throwCorruptFileF(dxfentitiesSource, __LINE__);
            if (dropped) {
                x.pop_back();
                y.pop_back();
                bulge.pop_back();
                --vertices;
            }
            continue;
        } else {
            readCommonCode(r.code, r.value);
        }
        r.readCodeValuePair();
    }
}

DxfSpline::DxfSpline(DxfReader* reader) : DxfEntity(reader)
{
    bool layerSeen = false, degreeSeen = false, fitSeen = false;
    dxfentitiesReadPairs(*this, [&](int code) {
        if (dxfentitiesVertexGroup(*this, code, x, y, layerSeen))
            return true;
        switch (code) {
        case 11:
            fitSeen = true;
            return false;
        case 40:
            dxfentitiesAppend(*reader, knots);
            return true;
        case 41:
            dxfentitiesAppend(*reader, weights);
            return true;
        case 71:
            dxfentitiesRead(*reader, degree);
            degreeSeen = true;
            return true;
        default:
            return false;
        }
    });
    // A spline given by its fit points alone is skipped: it converts to nothing.
    if (x.empty() && fitSeen) {
        reader->unsupportedEntities.insert("SPLINE (fit points)");
        knots.clear();
        weights.clear();
        return;
    }
    if (weights.empty())
        weights.assign(x.size(), 1.0);
    // In 64 bits: the degree is not bounded.
    const bool sizes = !x.empty() && y.size() == x.size() && weights.size() == x.size() &&
                       static_cast<std::int64_t>(knots.size()) ==
                           static_cast<std::int64_t>(x.size()) + static_cast<std::int64_t>(degree) + 1;
    if (!layerSeen || !degreeSeen || !sizes)
        reader->throwCorruptFileF(dxfentitiesSource, __LINE__);
}

// The conversion into geometry comes with the import by layer.

}  // namespace vngeom
