// The VRML 1.0 scanner and parser. The scanner takes the longest matching token, ties going to
// the earlier rule; the parser runs on an explicit stack of open nodes, so nesting depth costs
// no thread stack.
#include "tqgeom/vrmlreader.h"
#include "vrmlscene.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

enum class VrmlKind { Number, Integer, Mask, String, Image };
// What the parser keeps of a field: points, face indices, or a part of a transformation.
enum class VrmlKeep { Nothing, Points, Indices, Translation, Rotation, Scale, ScaleOrientation, Center, Matrix };

// A field: its value is count values of the kind, a list of such when list.
struct VrmlField {
    std::string_view name;
    VrmlKind kind;
    // Numbers per item, at most 16, which is the size of the buffer in VrmlParser::numbers.
    int count = 1;
    bool list = false;
    // A second occurrence of such a field in one node fails the parse.
    bool once = false;
    VrmlKeep keep = VrmlKeep::Nothing;
};

struct VrmlNodeType {
    std::string_view name;
    // Whether a "fields" block may follow the opening brace.
    bool fieldsBlock;
    // Such a node has its fields first and child nodes after them; the other types hold fields
    // alone.
    bool grouping;
    std::vector<VrmlField> fields;

    // Null for a field that belongs only to other types, although the scanner knows the word.
    const VrmlField* field(std::string_view word) const
    {
        for (const VrmlField& f : fields)
            if (f.name == word) return &f;
        return nullptr;
    }
};

constexpr VrmlField vrmlNumber(std::string_view name, int count = 1) { return {name, VrmlKind::Number, count}; }
constexpr VrmlField vrmlNumbers(std::string_view name, int count = 1)
{
    return {name, VrmlKind::Number, count, true};
}
constexpr VrmlField vrmlInteger(std::string_view name) { return {name, VrmlKind::Integer}; }
constexpr VrmlField vrmlIntegers(std::string_view name) { return {name, VrmlKind::Integer, 1, true}; }
constexpr VrmlField vrmlMask(std::string_view name) { return {name, VrmlKind::Mask}; }
constexpr VrmlField vrmlString(std::string_view name) { return {name, VrmlKind::String}; }
constexpr VrmlField vrmlKept(std::string_view name, int count, VrmlKeep keep)
{
    return {name, VrmlKind::Number, count, false, false, keep};
}

// Built on first use and not changed afterwards, so the type pointers in the parser's open nodes
// and the indices in vrmlKeywords stay valid. A row here gives a type its grammar; what it does to
// the scene is decided by name in VrmlParser::record.
const std::vector<VrmlNodeType>& vrmlNodeTypes()
{
    static const std::vector<VrmlNodeType> types{
        {"AsciiText", true, false,
         {{"string", VrmlKind::String, 1, true}, vrmlNumber("spacing"), vrmlInteger("justification"),
          vrmlNumbers("width")}},
        {"Cone", true, false, {vrmlMask("parts"), vrmlNumber("bottomRadius"), vrmlNumber("height")}},
        {"Coordinate3", true, false, {{"point", VrmlKind::Number, 3, true, true, VrmlKeep::Points}}},
        {"Cube", true, false, {vrmlNumber("width"), vrmlNumber("height"), vrmlNumber("depth")}},
        {"Cylinder", true, false, {vrmlMask("parts"), vrmlNumber("radius"), vrmlNumber("height")}},
        {"DirectionalLight", true, false,
         {vrmlInteger("on"), vrmlNumber("intensity"), vrmlNumber("color", 3), vrmlNumber("direction", 3)}},
        {"FontStyle", true, false, {vrmlNumber("size"), vrmlInteger("family"), vrmlMask("style")}},
        {"Group", false, true, {}},
        {"IndexedFaceSet", true, false,
         {{"coordIndex", VrmlKind::Integer, 1, true, false, VrmlKeep::Indices}, vrmlIntegers("materialIndex"),
          vrmlIntegers("normalIndex"), vrmlIntegers("textureCoordIndex")}},
        {"IndexedLineSet", true, false,
         {vrmlIntegers("coordIndex"), vrmlIntegers("materialIndex"), vrmlIntegers("normalIndex"),
          vrmlIntegers("textureCoordIndex")}},
        {"Info", true, false, {{"string", VrmlKind::String, 1, false, true}}},
        {"LOD", true, true, {vrmlNumbers("range"), vrmlNumber("center", 3)}},
        {"LevelOfDetail", true, true, {{"screenArea", VrmlKind::Number, 1, true, true}}},
        {"Material", true, false,
         {vrmlNumbers("ambientColor", 3), vrmlNumbers("diffuseColor", 3), vrmlNumbers("specularColor", 3),
          vrmlNumbers("emissiveColor", 3), vrmlNumbers("shininess"), vrmlNumbers("transparency")}},
        {"MaterialBinding", true, false, {vrmlInteger("value")}},
        {"MatrixTransform", true, false, {vrmlKept("matrix", 16, VrmlKeep::Matrix)}},
        {"Normal", true, false, {vrmlNumbers("vector", 3)}},
        {"NormalBinding", true, false, {vrmlInteger("value")}},
        {"OrthographicCamera", true, false,
         {vrmlNumber("position", 3), vrmlNumber("orientation", 4), vrmlNumber("focalDistance"),
          vrmlNumber("height")}},
        {"PerspectiveCamera", true, false,
         {vrmlNumber("position", 3), vrmlNumber("orientation", 4), vrmlNumber("focalDistance"),
          vrmlNumber("heightAngle")}},
        {"PointLight", true, false,
         {vrmlInteger("on"), vrmlNumber("intensity"), vrmlNumber("color", 3), vrmlNumber("location", 3)}},
        {"PointSet", true, false, {vrmlInteger("startIndex"), vrmlInteger("numPoints")}},
        {"Rotation", true, false, {vrmlKept("rotation", 4, VrmlKeep::Rotation)}},
        {"Scale", true, false, {vrmlKept("scaleFactor", 3, VrmlKeep::Scale)}},
        {"Separator", true, true, {vrmlInteger("renderCulling")}},
        {"ShapeHints", true, false,
         {vrmlInteger("vertexOrdering"), vrmlInteger("shapeType"), vrmlInteger("faceType"),
          vrmlNumber("creaseAngle")}},
        {"Sphere", true, false, {vrmlNumber("radius")}},
        {"SpotLight", true, false,
         {vrmlInteger("on"), vrmlNumber("intensity"), vrmlNumber("color", 3), vrmlNumber("location", 3),
          vrmlNumber("direction", 3), vrmlNumber("dropOffRate"), vrmlNumber("cutOffAngle")}},
        {"Switch", true, true, {vrmlInteger("whichChild")}},
        {"Texture2", true, false,
         {vrmlString("filename"), {"image", VrmlKind::Image}, vrmlInteger("wrapS"), vrmlInteger("wrapT")}},
        {"Texture2Transform", true, false,
         {vrmlNumber("translation", 2), vrmlNumber("rotation"), vrmlNumber("scaleFactor", 2),
          vrmlNumber("center", 2)}},
        {"TextureCoordinate2", true, false, {vrmlNumbers("point", 2)}},
        {"Transform", true, false,
         {vrmlKept("translation", 3, VrmlKeep::Translation), vrmlKept("rotation", 4, VrmlKeep::Rotation),
          vrmlKept("scaleFactor", 3, VrmlKeep::Scale), vrmlKept("scaleOrientation", 4, VrmlKeep::ScaleOrientation),
          vrmlKept("center", 3, VrmlKeep::Center)}},
        {"TransformSeparator", true, true, {}},
        {"Translation", true, false, {vrmlKept("translation", 3, VrmlKeep::Translation)}},
        {"WWWAnchor", true, true, {vrmlString("name"), vrmlString("description"), vrmlInteger("map")}},
        {"WWWInline", true, false, {vrmlString("name"), vrmlNumber("bboxSize", 3), vrmlNumber("bboxCenter", 3)}},
    };
    return types;
}

enum class VrmlTok {
    End, Def, Use, NodeType, Field, Integer, Float, String, Name, Fields, Unknown,
    Comma, LBrace, RBrace, LBracket, RBracket, Bar, LParen, RParen
};

// Node types by name (their index), field names as -1.
const std::unordered_map<std::string_view, int>& vrmlKeywords()
{
    static const std::unordered_map<std::string_view, int> words = [] {
        std::unordered_map<std::string_view, int> map;
        const std::vector<VrmlNodeType>& types = vrmlNodeTypes();
        for (std::size_t t = 0; t < types.size(); ++t) {
            map.emplace(types[t].name, static_cast<int>(t));
            // A field name used by several types, such as height, is entered once, as emplace
            // leaves an existing entry alone. Which type may have it is settled by
            // VrmlNodeType::field.
            for (const VrmlField& f : types[t].fields) map.emplace(f.name, -1);
        }
        return map;
    }();
    return words;
}

// These words become Integer tokens, so the grammar takes them wherever an integer or a number may
// stand, with the number 0 and the index INT_MIN. Whether a word suits its field is not checked.
bool vrmlEnumWord(std::string_view word)
{
    static const std::unordered_set<std::string_view> words{
        "LEFT", "CENTER", "RIGHT", "SIDES", "BOTTOM", "TOP", "ALL", "TRUE", "FALSE", "SERIF", "SANS",
        "TYPEWRITER", "NONE", "BOLD", "ITALIC", "DEFAULT", "OVERALL", "PER_PART", "PER_PART_INDEXED",
        "PER_FACE", "PER_FACE_INDEXED", "PER_VERTEX", "PER_VERTEX_INDEXED", "ON", "OFF", "AUTO",
        "UNKNOWN_ORDERING", "CLOCKWISE", "COUNTERCLOCKWISE", "UNKNOWN_SHAPE_TYPE", "SOLID", "UNKNOWN_FACE_TYPE",
        "CONVEX", "REPEAT", "CLAMP"};
    return words.count(word) > 0;
}

// The words the scanner matches exactly: DEF, USE, the keywords, the enumeration words, "fields".
bool vrmlReservedWord(const std::string& word)
{
    return word == "DEF" || word == "USE" || word == "fields" || vrmlKeywords().count(word) > 0 ||
           vrmlEnumWord(word);
}

struct VrmlToken {
    VrmlTok kind = VrmlTok::End;
    // Index into vrmlNodeTypes for a NodeType token, otherwise -1.
    int nodeType = -1;
    std::string word;
    // A number's value, rounded to a 32-bit float.
    float number = 0;
    // An integer's value as an index: INT_MIN outside the 32-bit range and for enumeration words.
    int index = INT_MIN;
};

bool vrmlDigit(int c) { return c >= '0' && c <= '9'; }
bool vrmlOctal(int c) { return c >= '0' && c <= '7'; }
bool vrmlHex(int c) { return vrmlDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool vrmlWordStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool vrmlWordByte(int c) { return vrmlWordStart(c) || vrmlDigit(c); }
// EOF, being negative, fails the first test along with blanks and control bytes; bytes above 127
// belong to names.
bool vrmlNameByte(int c)
{
    return c > 32 && c != '"' && c != '\'' && c != '\\' && c != '{' && c != '}' && c != 127;
}

// The bytes of the stream through a buffer read in blocks of 8192 bytes that grows for long tokens.
class VrmlInput {
public:
    // Reading starts at the file's current position. The file is not closed here, so that stays
    // with the caller.
    explicit VrmlInput(std::FILE* file) : file_(file), buffer_(16384 + 2) {}

    // The byte ahead bytes on, EOF past the end.
    int peek(std::size_t ahead = 0)
    {
        // Loops because one block may not reach far enough, and reads begin_ and end_ anew each
        // time, as fill moves them.
        while (begin_ + ahead >= end_)
            if (!fill()) return EOF;
        return buffer_[begin_ + ahead];
    }
    int get()
    {
        const int c = peek();
        if (c != EOF) consume(1);
        return c;
    }
    // The next n bytes, which peek has shown to be there, without consuming them.
    std::string look(std::size_t n) const
    {
        return std::string(reinterpret_cast<const char*>(buffer_.data() + begin_), n);
    }
    // The text is copied before consume, which can refill the buffer and move its bytes.
    std::string take(std::size_t n)
    {
        std::string text(reinterpret_cast<const char*>(buffer_.data() + begin_), n);
        consume(n);
        return text;
    }
    bool failed() const { return failed_; }
    // The line of the next byte, from 1; LF, CR and CR LF end a line.
    int line() const { return line_; }

private:
    // Moves past n bytes that peek has shown, counting the line ends among them.
    void consume(std::size_t n)
    {
        for (; n > 0; --n) {
            // Of a CR LF pair only the LF counts, so the pair is one line. A CR as the last byte
            // counts too, since peek then gives EOF.
            const unsigned char c = buffer_[begin_];
            // peek may move the buffer, which keeps begin_ on c.
            if (c == '\n' || (c == '\r' && peek(1) != '\n')) ++line_;
            ++begin_;
        }
    }

    bool fill()
    {
        if (atEnd_) return false;
        // Only unread bytes are kept, moved to the front, so the buffer grows just when pending
        // bytes fill it. In the initial 16386 bytes, up to 8194 unread ones still leave room for a
        // block; beyond that the size doubles.
        if (begin_ > 0) {
            std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
            end_ -= begin_;
            begin_ = 0;
        }
        if (buffer_.size() - end_ < blockSize) buffer_.resize(2 * buffer_.size());
        const std::size_t read = std::fread(buffer_.data() + end_, 1, blockSize, file_);
        end_ += read;
        // A short read does not end the input, only one of 0 bytes does; ferror then tells a read
        // error from the real end.
        if (read == 0) {
            atEnd_ = true;
            failed_ = std::ferror(file_) != 0;
        }
        return read > 0;
    }

    static constexpr std::size_t blockSize = 8192;
    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
    int line_ = 1;
};

class VrmlScanner {
public:
    explicit VrmlScanner(std::FILE* file) : in_(file) {}

    // Names after DEF or USE are cut by their own rules, since they may contain bytes that no
    // ordinary word has and may equal a keyword.
    VrmlToken next() { return nameMode_ ? nextInNameMode() : nextToken(); }
    bool failed() const { return in_.failed(); }
    int line() const { return in_.line(); }

private:
    VrmlToken nextInNameMode()
    {
        for (;;) {
            const int c = in_.peek();
            if (c == EOF) return {};
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                in_.get();
            } else if (c == '#') {
                skipComment();
            } else if (vrmlDigit(c) || c == '"' || c == '{' || c == '}') {
                // None of these can begin a name, so the ordinary rules apply. The mode stays on,
                // and the parser, which asks for a Name at this point, stops.
                return nextToken();
            } else if (vrmlNameByte(c)) {
                // Within a name '#' starts no comment, and commas and square brackets do not end
                // it: part#2 is one name.
                std::size_t n = 1;
                while (vrmlNameByte(in_.peek(n))) ++n;
                VrmlToken t;
                t.word = in_.take(n);
                if (t.word == "DEF") {
                    t.kind = VrmlTok::Def;
                    return t;
                }
                t.kind = VrmlTok::Name;
                nameMode_ = false;
                return t;
            } else {
                in_.get();
            }
        }
    }

    VrmlToken nextToken()
    {
        for (;;) {
            const int c = in_.peek();
            if (c == EOF) return {};
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                in_.get();
                continue;
            }
            if (c == '#') {
                skipComment();
                continue;
            }
            if (c == '"') return stringToken();
            if (const VrmlTok p = punctuation(c); p != VrmlTok::End) {
                in_.get();
                return token(p);
            }
            if (vrmlWordStart(c) || vrmlDigit(c) || c == '-' || c == '.') return wordOrNumber();
            // A byte that no rule matches is dropped without a token, so +5 reads as 5.
            in_.get();
        }
    }

    static VrmlTok punctuation(int c)
    {
        switch (c) {
        case ',': return VrmlTok::Comma;
        case '{': return VrmlTok::LBrace;
        case '}': return VrmlTok::RBrace;
        case '[': return VrmlTok::LBracket;
        case ']': return VrmlTok::RBracket;
        case '|': return VrmlTok::Bar;
        case '(': return VrmlTok::LParen;
        case ')': return VrmlTok::RParen;
        default: return VrmlTok::End;
        }
    }

    static VrmlToken token(VrmlTok kind)
    {
        VrmlToken t;
        t.kind = kind;
        return t;
    }

    void skipComment()
    {
        in_.get();
        for (int c = in_.get(); c != EOF && c != '\n' && c != '\r';) c = in_.get();
    }

    VrmlToken stringToken()
    {
        in_.get();
        // A quote right after a backslash does not end the string. The text is not kept, as the
        // parser only checks that a string is there; input ending inside it gives an End token.
        for (int previous = 0;;) {
            const int c = in_.get();
            if (c == EOF) return {};
            if (c == '"' && previous != '\\') return token(VrmlTok::String);
            previous = c;
        }
    }

    // The rules that match a run of bytes; the longest match wins, ties going to the earlier rule.
    VrmlToken wordOrNumber()
    {
        enum Rule { Keyword, Zero, Decimal, Octal, Float, Hex, Unknown, Rules };
        // All lengths are measured by peeking from the same byte, and nothing is consumed until
        // the winner is known.
        const std::size_t word = wordLength();
        const bool known = word > 0 && vrmlReservedWord(in_.look(word));
        const std::size_t lengths[Rules] = {known ? word : 0, zeroLength(), decimalLength(), octalLength(),
                                            floatLength(), hexLength(), known ? 0 : word};
        int best = Keyword;
        // The strict comparison leaves a tie with the earlier rule. Two bytes match 12 both as
        // Decimal and as Float, so it becomes an integer; 012 ties between Octal and Float and
        // becomes 10; 1.5 is longest as Float.
        for (int r = Zero; r < Rules; ++r)
            if (lengths[r] > lengths[best]) best = r;
        if (best == Keyword || best == Unknown) return wordToken(word);
        const std::string text = in_.take(lengths[best]);
        switch (best) {
        case Zero:
        case Decimal: return integerToken(text, 0, 10);
        case Octal: return integerToken(text, 1, 8);
        case Hex: return integerToken(text, 2, 16);
        default: return floatToken(text);
        }
    }

    std::size_t wordLength()
    {
        if (!vrmlWordStart(in_.peek())) return 0;
        std::size_t n = 1;
        while (vrmlWordByte(in_.peek(n))) ++n;
        return n;
    }
    std::size_t zeroLength() { return in_.peek() == '0' ? 1 : 0; }
    std::size_t decimalLength()
    {
        std::size_t n = in_.peek() == '-' ? 1 : 0;
        const int first = in_.peek(n);
        // A leading 0 is refused, so 0 itself is left to Zero, and -0 becomes a Float.
        if (!vrmlDigit(first) || first == '0') return 0;
        while (vrmlDigit(in_.peek(++n))) {}
        return n;
    }
    std::size_t octalLength()
    {
        // The digit after the 0 must be 1 to 7. So 07 is the integer 7, while 007 matches only as
        // a Float of value 7.
        if (in_.peek() != '0' || !vrmlOctal(in_.peek(1)) || in_.peek(1) == '0') return 0;
        std::size_t n = 2;
        while (vrmlOctal(in_.peek(n))) ++n;
        return n;
    }
    std::size_t hexLength()
    {
        if (in_.peek() != '0' || in_.peek(1) != 'x' || !vrmlHex(in_.peek(2))) return 0;
        std::size_t n = 3;
        while (vrmlHex(in_.peek(n))) ++n;
        return n;
    }
    std::size_t floatLength()
    {
        // Each part is optional, so a lone minus sign or point matches too, as does e5, an
        // exponent with no digits before it. floatToken turns text that is no number into 0.
        std::size_t n = in_.peek() == '-' ? 1 : 0;
        while (vrmlDigit(in_.peek(n))) ++n;
        if (in_.peek(n) == '.') ++n;
        while (vrmlDigit(in_.peek(n))) ++n;
        if (in_.peek(n) == 'e' || in_.peek(n) == 'E') {
            std::size_t e = n + 1;
            // The exponent belongs to the number only if a digit follows: in 1em the number ends
            // after the 1.
            if (in_.peek(e) == '+' || in_.peek(e) == '-') ++e;
            if (vrmlDigit(in_.peek(e))) {
                while (vrmlDigit(in_.peek(e))) ++e;
                n = e;
            }
        }
        return n;
    }

    VrmlToken wordToken(std::size_t n)
    {
        VrmlToken t;
        t.word = in_.take(n);
        if (t.word == "DEF" || t.word == "USE") {
            t.kind = t.word == "DEF" ? VrmlTok::Def : VrmlTok::Use;
            // Set before the token is returned, because the parser's next advance already reads
            // the name.
            nameMode_ = true;
            return t;
        }
        const auto& keywords = vrmlKeywords();
        if (const auto k = keywords.find(t.word); k != keywords.end()) {
            t.kind = k->second >= 0 ? VrmlTok::NodeType : VrmlTok::Field;
            t.nodeType = k->second;
            return t;
        }
        if (vrmlEnumWord(t.word)) {
            t.kind = VrmlTok::Integer;
            return t;
        }
        if (t.word == "fields") return skipTo(']', VrmlTok::Fields);
        return skipUnknown();
    }

    VrmlToken skipTo(int last, VrmlTok kind)
    {
        for (int c = in_.get(); c != last; c = in_.get())
            if (c == EOF) return {};
        return token(kind);
    }

    // Skips to the line end or brace that leaves the brace depth at 0.
    VrmlToken skipUnknown()
    {
        // For Foo { a { 1 } } the depth goes 1, 2, 1, 0 and the last brace ends the skip; a word
        // without braces ends at its line end. The parser sees the whole stretch as one Unknown
        // token that stands for a node.
        for (int depth = 0;;) {
            const int c = in_.get();
            if (c == EOF) return {};
            if (c == '{') ++depth;
            if (c == '}') --depth;
            if ((c == '{' || c == '}' || c == '\n' || c == '\r') && depth == 0) return token(VrmlTok::Unknown);
        }
    }

    static VrmlToken integerToken(const std::string& text, std::size_t prefix, int base)
    {
        const bool negative = text[0] == '-';
        // A double takes a long run of digits without integer overflow; the range is checked once
        // at the end.
        double magnitude = 0;
        for (std::size_t k = prefix + (negative ? 1 : 0); k < text.size(); ++k) {
            const char c = text[k];
            // The bit 0x20 turns A to F into lower case, so both F and f give 15.
            const int digit = vrmlDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            magnitude = magnitude * base + digit;
        }
        const double value = negative ? -magnitude : magnitude;
        VrmlToken t;
        t.kind = VrmlTok::Integer;
        // The two values can differ: 16777217 gets the number 16777216, the nearest float, but
        // keeps its exact index.
        t.number = static_cast<float>(value);
        if (value >= INT_MIN && value <= INT_MAX) t.index = static_cast<int>(value);
        return t;
    }

    static VrmlToken floatToken(const std::string& text)
    {
        double value = 0;
        // from_chars does not depend on the locale. A failure gives 0, for a lone minus sign as
        // well as for 1e999, which is beyond the range of a double.
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) value = 0;
        VrmlToken t;
        t.kind = VrmlTok::Float;
        t.number = static_cast<float>(value);
        return t;
    }

    VrmlInput in_;
    // On from a DEF or USE until a name has been read.
    bool nameMode_ = false;
};

// The grammar over the tokens, with the open nodes on an explicit stack whose entries (an element
// of an open node or field list, a trailing image integer, an open node) are counted against
// maxEntries.
class VrmlParser {
public:
    VrmlParser(VrmlScanner& scanner, std::vector<double>& coords, std::vector<int>& indices, VrmlScene& scene)
        : scanner_(scanner), coords_(coords), indices_(indices), scene_(scene)
    {
    }

    // True when the top-level node list ends and every value could be kept.
    bool run()
    {
        // One token is read ahead: each step finds its first token in tok_ and leaves there the
        // first one it did not use.
        advance();
        for (;;) {
            // As long as the innermost node is still reading fields, fieldStep decides; afterwards
            // the loop takes child nodes, or top-level ones when none is open.
            if (!open_.empty() && !open_.back().children) {
                if (!fieldStep()) return false;
                continue;
            }
            if (beginsNode()) {
                if (!hold(1) || !nodeStart()) return false;
                continue;
            }
            // At the top level the first token that starts no node ends the list, whatever it is,
            // and the rest of the input is not read.
            if (open_.empty()) return kept_;
            if (tok_.kind != VrmlTok::RBrace) return false;
            close();
        }
    }

private:
    struct Open {
        const VrmlNodeType* type;
        // Entries counted while this node was the innermost, given back together when it closes.
        std::size_t held;
        bool children;
        bool onceSeen;
        // Where the node's points, indices and scene recording start, and its DEF name.
        std::size_t coordsStart = 0, indicesStart = 0, mark = 0;
        std::string def;
    };

    static constexpr std::size_t maxEntries = 100000;

    void advance() { tok_ = scanner_.next(); }

    // One stack entry more, counted for the innermost open node.
    bool hold(std::size_t n)
    {
        // An open LOD with two fields read and three finished children holds 1 for itself, 2 and
        // 3, so 6. Values in a bracketed list are not counted, so the limit does not bound the
        // size of a mesh.
        used_ += n;
        if (!open_.empty()) open_.back().held += n;
        return used_ <= maxEntries;
    }

    void close()
    {
        // Comes before the pop, as it reads the node's start positions and name.
        record(open_.back());
        used_ -= open_.back().held;
        open_.pop_back();
        advance();
    }

    // What the node ending now does to the traversal.
    void record(const Open& node)
    {
        const std::string_view type = node.type->name;
        // Dividing by 3 gives whole points because numbers appends three values at a time. For the
        // transformation types, transform_ still holds the fields of this very node: they take no
        // children, so no other node can have reset it.
        if (type == "Coordinate3")
            scene_.coordinates(node.coordsStart / 3, (coords_.size() - node.coordsStart) / 3);
        else if (type == "IndexedFaceSet")
            scene_.faces(node.indicesStart, indices_.size() - node.indicesStart);
        else if (type == "Transform" || type == "Translation" || type == "Rotation" || type == "Scale" ||
                 type == "MatrixTransform")
            scene_.transform(vrmlNodeMatrix(type, transform_));
        else if (type == "Separator" || type == "TransformSeparator")
            scene_.restore();
        // Follows the restore above, and the mark was taken before the save in nodeStart, so the
        // stretch under a DEF name contains both halves of a Separator.
        if (!node.def.empty())
            scene_.define(node.def, node.mark);
    }

    bool beginsNode() const
    {
        return tok_.kind == VrmlTok::Use || tok_.kind == VrmlTok::Def || beginsBody();
    }
    bool beginsBody() const { return tok_.kind == VrmlTok::Unknown || tok_.kind == VrmlTok::NodeType; }

    // A field entry of the innermost node, the start of its children, or its end.
    bool fieldStep()
    {
        Open& node = open_.back();
        const VrmlField* field = tok_.kind == VrmlTok::Field ? node.type->field(tok_.word) : nullptr;
        if (field) {
            // The exchange marks the first such field, and the next one fails. One flag per node
            // is enough, since no type in the table has two fields of this sort.
            if (field->once && std::exchange(node.onceSeen, true)) return false;
            if (!hold(1)) return false;
            advance();
            return value(*field);
        }
        if (node.type->grouping) {
            // The token is not consumed: run then tries it as a child node or as the closing
            // brace. children stays set, so no field can follow the first child.
            node.children = true;
            return true;
        }
        if (tok_.kind != VrmlTok::RBrace) return false;
        close();
        return true;
    }

    bool nodeStart()
    {
        std::string def;
        if (tok_.kind == VrmlTok::Use) {
            advance();
            if (!name(def)) return false;
            scene_.use(def);
            return true;
        }
        if (tok_.kind == VrmlTok::Def) {
            advance();
            if (!name(def) || !beginsBody()) return false;
        }
        if (tok_.kind == VrmlTok::Unknown) {
            // The scanner has already skipped the node, so nothing is opened, and a DEF name in
            // front of it is dropped.
            advance();
            return true;
        }
        const VrmlNodeType& type = vrmlNodeTypes()[static_cast<std::size_t>(tok_.nodeType)];
        advance();
        if (tok_.kind != VrmlTok::LBrace) return false;
        // The sizes are taken before the node's values arrive, so that record can measure the
        // node's share as the growth since then.
        open_.push_back({&type, 0, false, false, coords_.size(), indices_.size(), scene_.mark(), std::move(def)});
        // Starts each node from the defaults, so a field left out does not carry over from an
        // earlier transformation.
        transform_ = VrmlTransformFields{};
        if (type.name == "Separator")
            scene_.saveAll();
        else if (type.name == "TransformSeparator")
            scene_.saveTransform();
        if (!hold(1)) return false;
        advance();
        // The scanner has already passed over the bracketed block, so a single token stands for
        // it. It is accepted only here, right after the brace.
        if (tok_.kind == VrmlTok::Fields && type.fieldsBlock) advance();
        return true;
    }

    bool name(std::string& word)
    {
        if (tok_.kind != VrmlTok::Name) return false;
        word = std::move(tok_.word);
        advance();
        return true;
    }

    // One item, or a bracketed list of items separated by commas with an optional last comma.
    bool value(const VrmlField& field)
    {
        // A single item may go without brackets. For points an item is three numbers, so [0 0 0, 1
        // 0 0,] has two items and a last comma. Brackets with nothing between them are refused.
        if (!field.list || tok_.kind != VrmlTok::LBracket) return item(field);
        advance();
        if (!item(field)) return false;
        while (tok_.kind == VrmlTok::Comma) {
            advance();
            if (tok_.kind == VrmlTok::RBracket) break;
            if (!item(field)) return false;
        }
        if (tok_.kind != VrmlTok::RBracket) return false;
        advance();
        return true;
    }

    bool item(const VrmlField& field)
    {
        switch (field.kind) {
        case VrmlKind::Number: return numbers(field);
        case VrmlKind::Integer: return integer(field.keep == VrmlKeep::Indices);
        case VrmlKind::Mask: return mask();
        case VrmlKind::String: return expect(VrmlTok::String);
        case VrmlKind::Image: return image();
        }
        return false;
    }

    bool numbers(const VrmlField& field)
    {
        // The numbers are gathered first and kept only once all are there, so a half-read point
        // does not reach coords_.
        float values[16];
        for (int k = 0; k < field.count; ++k) {
            if (tok_.kind != VrmlTok::Float && tok_.kind != VrmlTok::Integer) return false;
            values[k] = tok_.number;
            advance();
        }
        switch (field.keep) {
        // The coordinates were rounded to float before they are widened again: 0.1 is stored as
        // 0.10000000149011612.
        case VrmlKeep::Points: keep([&] { coords_.insert(coords_.end(), values, values + 3); }); break;
        // These fields overwrite, so when one is given twice in a node the last value counts.
        case VrmlKeep::Translation: std::copy(values, values + 3, transform_.translation.begin()); break;
        case VrmlKeep::Rotation: std::copy(values, values + 4, transform_.rotation.begin()); break;
        case VrmlKeep::Scale: std::copy(values, values + 3, transform_.scaleFactor.begin()); break;
        case VrmlKeep::ScaleOrientation: std::copy(values, values + 4, transform_.scaleOrientation.begin()); break;
        case VrmlKeep::Center: std::copy(values, values + 3, transform_.center.begin()); break;
        case VrmlKeep::Matrix: std::copy(values, values + 16, transform_.matrix.begin()); break;
        default: break;
        }
        return true;
    }

    bool integer(bool kept)
    {
        if (tok_.kind != VrmlTok::Integer) return false;
        // Enumeration words and integers outside the 32-bit range enter the list as INT_MIN.
        if (kept) keep([&] { indices_.push_back(tok_.index); });
        advance();
        return true;
    }

    bool mask()
    {
        // Either one integer or flag word, or several in parentheses joined by bars, as in (SIDES
        // | TOP).
        if (tok_.kind != VrmlTok::LParen) return integer(false);
        advance();
        if (!integer(false)) return false;
        while (tok_.kind == VrmlTok::Bar) {
            advance();
            if (!integer(false)) return false;
        }
        return expect(VrmlTok::RParen);
    }

    bool image()
    {
        for (int k = 0; k < 3; ++k)
            if (!integer(false)) return false;
        std::size_t trailing = 0;
        bool fits = true;
        // Any number of integers may follow, without a check against the first three. Each counts
        // as an entry during the run and is given back after it, so one very long image can exceed
        // the limit, while several short ones do not add up.
        while (fits && tok_.kind == VrmlTok::Integer) {
            ++trailing;
            fits = hold(1);
            advance();
        }
        used_ -= trailing;
        open_.back().held -= trailing;
        return fits;
    }

    bool expect(VrmlTok kind)
    {
        if (tok_.kind != kind) return false;
        advance();
        return true;
    }

    // Appends unless a list could not grow before; a failed growth fails the parse at its end.
    template <typename Append>
    void keep(Append&& append)
    {
        // After a failed growth nothing more is stored, but parsing goes on, so a grammar error
        // further down still stops it there.
        if (!kept_) return;
        try {
            append();
        } catch (const std::bad_alloc&) {
            kept_ = false;
        }
    }

    VrmlScanner& scanner_;
    std::vector<double>& coords_;
    std::vector<int>& indices_;
    VrmlScene& scene_;
    // The fields of the transformation node being read.
    VrmlTransformFields transform_;
    VrmlToken tok_;
    std::vector<Open> open_;
    std::size_t used_ = 0;
    bool kept_ = true;
};

}  // namespace

bool vrmlParseFile(std::FILE* file, std::vector<double>& coords, std::vector<int>& indices, int* stoppedAt)
{
    coords = {};
    indices = {};
    bool accepted = false;
    try {
        VrmlScanner scanner(file);
        VrmlScene scene;
        std::vector<double> rawCoords;
        std::vector<int> rawIndices;
        VrmlParser parser(scanner, rawCoords, rawIndices, scene);
        // To the parser a read error looks like the end of the input, so a file cut off between
        // two nodes would otherwise be accepted; failed() tells them apart. The scene is resolved
        // only after a complete parse.
        accepted = parser.run() && !scanner.failed() && scene.resolve(rawCoords, rawIndices, coords, indices);
        // The scanner is a token ahead, so this is the line it has reached, not where the refused
        // token began. On success the caller's value is left alone.
        if (!accepted && stoppedAt) *stoppedAt = scanner.line();
    } catch (...) {
        // The lists may be partly filled by now. Emptying them before the rethrow leaves the
        // caller with a full result or none, as on a refused file.
        coords = {};
        indices = {};
        throw;
    }
    if (!accepted) {
        coords = {};
        indices = {};
    }
    return accepted;
}

}  // namespace vngeom
