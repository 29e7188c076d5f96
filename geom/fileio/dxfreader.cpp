/*
 * Reads a DXF file into blocks and entities, all of it from the constructor. The file is a
 * sequence of pairs, a group code line and a value line; the members code and value hold the
 * current pair, and the scanning methods test it and call readCodeValuePair to move on. Records
 * are built by readEntity with the reader itself as argument, so they share its position and its
 * lists. The loops that look for a marker have no end test of their own: they rely on
 * readCodeValuePair throwing when the data runs out.
 */
#include "tqgeom/dxfreader.h"

#include "dxfname.h"
#include "dxfnumber.h"
#include "tqutil/exception.h"
#include "tqutil/filestream.h"
#include "tqutil/linereading.h"
#include "tqutil/prop.h"
#include "tqutil/runlog.h"

#include <cctype>
#include <string>
#include <tuple>

namespace vngeom {

namespace {

constexpr const char* dxfreaderSource = "dxfreader";
constexpr std::size_t dxfreaderMaxWarnings = 30;

// Gives the constructors of the record classes one common function type, so that the table below
// can hold them.
template <class Record>
std::shared_ptr<DxfEntity> dxfreaderMake(DxfReader* reader)
{
    return std::make_shared<Record>(reader);
}

struct DxfreaderRecordType {
    const char* name;
    std::shared_ptr<DxfEntity> (*make)(DxfReader*);
};

// Names stand in upper case because readEntity converts the file's name to upper case before
// comparing.
constexpr DxfreaderRecordType dxfreaderRecordTypes[] = {
    {"ARC", dxfreaderMake<DxfArc>},
    {"CIRCLE", dxfreaderMake<DxfCircle>},
    {"ELLIPSE", dxfreaderMake<DxfEllipse>},
    {"INSERT", dxfreaderMake<DxfInsert>},
    {"LINE", dxfreaderMake<DxfLine>},
    {"LWPOLYLINE", dxfreaderMake<DxfLWPolyLine>},
    {"POINT", dxfreaderMake<DxfPoint>},
    {"POLYLINE", dxfreaderMake<DxfPolyLine>},
    {"SOLID", dxfreaderMake<DxfSolid>},
    {"SPLINE", dxfreaderMake<DxfSpline>},
};

// The bytes of line that the value keeps: all but the control bytes (tab and CR among them).
void dxfreaderFilter(const std::string& line, std::string& value)
{
    value.clear();
    for (const char c : line) {
        // Without the cast, bytes from 0x80 on would be negative where char is signed and fail the
        // first test, and the non-ASCII bytes of names would be lost before decodeName sees them.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            value.push_back(c);
    }
}

}  // namespace

DxfReader::DxfReader(const std::wstring& path)
{
    if (path.empty())
        throw vnbase::Exception(dxfreaderSource, __LINE__, "Cannot_open_file", path);
    vn::openstream(stream, path, std::ios_base::in);
    if (!stream.good())
        throw vnbase::Exception(dxfreaderSource, __LINE__, "Cannot_open_file", path);
    // Set before the first pair is read, because throwCorruptFileF puts it into its message.
    vnbase::Exception::truncateTo8BitChars(path, fileName_);
    readCodeValuePair();
    // Stops on the name pair of BLOCKS or ENTITIES, whichever comes first. Header variables met on
    // the way settle how names are decoded before a block or entity is read.
    findFirstSection();
    if (isPair(2, "BLOCKS")) {
        readCodeValuePair();
        readBlocks();
        skipUntil(2, "ENTITIES");
    }
    readEntities();
    skipUntil(0, "EOF");
}

DxfReader::~DxfReader() = default;

void DxfReader::findFirstSection()
{
    for (;;) {
        if (isPair(0, "SECTION")) {
            readCodeValuePair();
            if (isPair(2, "BLOCKS") || isPair(2, "ENTITIES"))
                return;
        } else if (isPair(9, "$ACADVER") || isPair(9, "$DWGCODEPAGE")) {
            // The pair after the variable is looked at in turn.
            noteHeaderVariable();
            continue;
        }
        readCodeValuePair();
    }
}

void DxfReader::noteHeaderVariable()
{
    // Taken now, since reading the next pair overwrites value.
    const bool release = value == "$ACADVER";
    readCodeValuePair();
    if (release && code == 1)
        utf8Names_ = dxfReleaseIsUtf8(value);
    else if (!release && code == 3)
        nameEncoding_ = dxfEncodingOfCodePage(value);
}

std::string DxfReader::decodeName(const std::string& raw) const
{
    return dxfDecodeName(raw, utf8Names_, nameEncoding_);
}

void DxfReader::skipUntil(int groupCode, const char* text)
{
    while (!isPair(groupCode, text))
        readCodeValuePair();
}

void DxfReader::readBlocks()
{
    while (!isPair(0, "ENDSEC")) {
        if (code == 999) {
            readCodeValuePair();
            continue;
        }
        if (!isPair(0, "BLOCK"))
            throwCorruptFileF(dxfreaderSource, __LINE__);
        readCodeValuePair();
        readBlock();
    }
}

// One block from the pair after its BLOCK marker up to the next block or the end of the section.
void DxfReader::readBlock()
{
    DxfBlock block;
    bool xSeen = false, ySeen = false;
    while (!isPair(0, "ENDBLK") && !isPair(0, "ENDSEC")) {
        switch (code) {
        case 0:
            // After true the current pair is already the one behind the record, so reading on here
            // would lose it.
            if (readEntity(block.entities, true))
                continue;
            // An unsupported record is skipped up to the next code 0; otherwise its own groups 2,
            // 10 and 20 would be taken for the name and base point of the block.
            do
                readCodeValuePair();
            while (code != 0);
            continue;
        case 2:
            block.name = decodeName(value);
            break;
        case 10:
        case 20: {
            double& coordinate = code == 10 ? block.x : block.y;
            if (!dxfParseNumber(value, coordinate))
                throwCorruptFileF(dxfreaderSource, __LINE__);
            (code == 10 ? xSeen : ySeen) = true;
            break;
        }
        default:
            break;
        }
        readCodeValuePair();
    }
    // A base point is required only of a block with entities: one with a line and just a group 10
    // is an error, an empty one without coordinates is kept.
    if (!block.entities.empty() && !(xSeen && ySeen))
        throwCorruptFileF(dxfreaderSource, __LINE__);
    // Passes over the pairs that belong to the ENDBLK record itself.
    while (!isPair(0, "BLOCK") && !isPair(0, "ENDSEC"))
        readCodeValuePair();
    blocks.push_back(std::move(block));
}

void DxfReader::readEntities()
{
    while (!isPair(0, "ENDSEC")) {
        if (code == 0 && readEntity(entities, false))
            continue;
        readCodeValuePair();
    }
}

void DxfReader::readCodeValuePair()
{
    vnGetline(stream, line_);
    const bool parsed = dxfParseNumber(line_, code);
    ++lineNumber;
    if (!stream.good() || !parsed)
        throwCorruptFileF(dxfreaderSource, __LINE__);
    vnGetline(stream, line_);
    dxfreaderFilter(line_, value);
    ++lineNumber;
    // Tested ahead of the stream state, so the closing pair may be the very last thing in the
    // file. With other pairs a stream that is no longer good means a cut-off file.
    if (code == 0 && value == "EOF")
        return;
    if (!stream.good())
        throwCorruptFileF(dxfreaderSource, __LINE__);
}

void DxfReader::throwCorruptFileF(const char* file, int line) const
{
    throw vnbase::Exception(file, line, "Error_parsing_file", "Line_number", lineNumber,
                            fileName_ + ", line " + std::to_string(lineNumber));
}

void DxfReader::checkZ(std::string text)
{
    double z = 0;
    if (!dxfParseNumber(text, z))
        throwCorruptFileF(dxfreaderSource, __LINE__);
    // The two tests are independent, so one value can move both limits.
    if (z > maxZ) {
        maxZ = z;
        maxZLine = lineNumber;
    }
    if (z < minZ) {
        minZ = z;
        minZLine = lineNumber;
    }
}

bool DxfReader::readEntity(std::vector<std::shared_ptr<DxfEntity>>& out, bool inBlock)
{
    std::string name = value;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const DxfreaderRecordType& type : dxfreaderRecordTypes)
        if (name == type.name) {
            // Building the record may add layers and move the z limits, and whether it lies in
            // paper space is known only afterwards. Hence this snapshot: with 2 layers before and
            // 3 after, the entry at index 2 is taken back.
            const std::size_t layersBefore = layers.size();
            const auto zBefore = std::tuple(minZ, minZLine, maxZ, maxZLine);
            readCodeValuePair();
            std::shared_ptr<DxfEntity> record = type.make(this);
            if (inBlock || !record->paperSpace) {
                out.push_back(std::move(record));
                return true;
            }
            // Paper space is no part of the model: what the record registered is taken back.
            for (std::size_t i = layersBefore; i < layers.size(); ++i)
                layerSet.erase(layers[i]);
            layers.resize(layersBefore);
            std::tie(minZ, minZLine, maxZ, maxZLine) = zBefore;
            unsupportedEntities.insert(name + " (paper space)");
            return true;
        }
    // The end of an insert's attributes is no entity of its own.
    if (name != "SEQEND")
        unsupportedEntities.insert(std::move(name));
    // The current pair is still the marker of the record here, so the caller has to read past it.
    return false;
}

void DxfReader::getLayers(vnbase::Prop& out) const
{
    out.initVectorString("layers", layers);
    out.check("layers", true);
}

void DxfReader::getWarnings(vnbase::Prop& out) const { out.setVectorString("warnings", warnings); }

void DxfReader::addWarning(const std::string& key, DxfRunner& runner)
{
    // A repeated key is dropped, and so is a new one once 30 are held; neither reaches the list or
    // the log.
    if (warningSet.size() >= dxfreaderMaxWarnings || !warningSet.insert(key).second)
        return;
    warnings.push_back(key);
    if (runner.log)
        runner.log->addWarning(key);
}

}  // namespace vngeom
