/*
 * Holds a text label at a point and turns a closing [deg] into the degree sign. Constructor and
 * updatePart share that conversion, so callers pass the raw text each time.
 */
#include "tqdrawedit/desymbolparttextlabel.h"

#include <utility>

namespace {

constexpr const char DEGREE_SUFFIX[] = "[deg]";
// sizeof counts the closing NUL as well, so this is 5.
constexpr std::size_t DEGREE_SUFFIX_LENGTH = sizeof(DEGREE_SUFFIX) - 1;

bool endsWithDegreeSuffix(const std::string& text)
{
    // The size is tested first because the subtraction would wrap around for a shorter text and
    // compare would throw.
    return text.size() >= DEGREE_SUFFIX_LENGTH &&
           text.compare(text.size() - DEGREE_SUFFIX_LENGTH, DEGREE_SUFFIX_LENGTH, DEGREE_SUFFIX) == 0;
}

vnbase::UString labelText(const std::string& text)
{
    if (!endsWithDegreeSuffix(text)) return vnbase::UString(text);
    // 45[deg] becomes 45 followed by U+00B0, given as its two UTF-8 bytes; a [deg] further inside
    // the text stays.
    vnbase::UString result(text.substr(0, text.size() - DEGREE_SUFFIX_LENGTH));
    vnbase::UString degree;
    degree.initUtf8(std::string("\xC2\xB0"));
    result.append(degree);
    return result;
}

}  // namespace

DESymbolPartTextLabel::DESymbolPartTextLabel(int id, std::string text, const vnvec::DVec2& position,
                                             const vnvec::DVec2& labelVector, bool labelFlag1, bool labelFlag2,
                                             const DESymbolData& parent)
    : DESymbolPart(id, DEEntityType::TextLabelPart, parent)
{
    updatePart(std::move(text), position);
    this->labelVector = labelVector;
    this->labelFlag1 = labelFlag1;
    this->labelFlag2 = labelFlag2;
}

DEBoundingBox DESymbolPartTextLabel::calcBoundingBox(const PlaneScreenMap&) const
{
    // A single point: the extent of the text is not included.
    return {position.x(), position.x(), position.y(), position.y()};
}

void DESymbolPartTextLabel::updatePart(std::string text, const vnvec::DVec2& position)
{
    this->text.assign(labelText(text));
    this->position = position;
}
