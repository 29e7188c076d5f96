#include "desymboldataequalradius.h"

#include "exception.h"
#include "radiuslayout.h"
#include "symbolfields.h"
#include "symbolpartplacement.h"

namespace {

constexpr const char* SOURCE = "desymboldataequalradius";
constexpr int LINE_NO_SUCH_PART = 23;
constexpr int PART_COUNT = 4;

template <typename Symbol, typename Visitor>
void visitFields(Symbol& symbol, const Visitor& visit)
{
    visit(" lr:", symbol.lr);
    visit(" aDispl:", symbol.aDispl);
    visit(" label:", symbol.label);
    visit(" posData:", symbol.posData);
}

}  // namespace

DESymbolDataEqualRadius::DESymbolDataEqualRadius(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::EqualRadius, id)
{
}

DESymbolDataEqualRadius::~DESymbolDataEqualRadius() = default;

std::shared_ptr<DESymbolData> DESymbolDataEqualRadius::create()
{
    return std::make_shared<DESymbolDataEqualRadius>(-1);
}

void DESymbolDataEqualRadius::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataEqualRadius::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataEqualRadius::duplicate() const
{
    return std::make_shared<DESymbolDataEqualRadius>(*this);
}

void DESymbolDataEqualRadius::createParts(const DrawEditManager&)
{
    parts.resize(PART_COUNT);
    for (int k = 0; k < 2; ++k) placeRadiusParts(*this, 2 * k, posData[k], lr[k], aDispl[k], label, false, true);
    syncPickable();
}

std::string DESymbolDataEqualRadius::getClassID() const { return "DESymbolDataEqualRadius"; }

void DESymbolDataEqualRadius::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitFields(*this, SymbolFieldPrinter{os});
}

void DESymbolDataEqualRadius::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex < 0 || partIndex >= PART_COUNT)
        throw vnbase::Exception(SOURCE, LINE_NO_SUCH_PART, "Internal_geometry_error");
    const int k = partIndex / 2;
    if (partIndex % 2 == 0)
        dragRadiusArrow(posData[k], {x, y}, aDispl[k], modified);
    else
        dragRadiusLabel(posData[k], {x, y}, lr[k], aDispl[k], modified);
}

std::vector<DESymbolPartArrow*> DESymbolDataEqualRadius::getArrows() const
{
    return symbolPartsAt<DESymbolPartArrow>(*this, {0, 2});
}

std::vector<DESymbolPartTextLabel*> DESymbolDataEqualRadius::getTextLabels() const
{
    return symbolPartsAt<DESymbolPartTextLabel>(*this, {1, 3});
}

vnbase::UString DESymbolDataEqualRadius::getPrefixForWhenArrowIsOutside() const { return vnbase::UString(); }
