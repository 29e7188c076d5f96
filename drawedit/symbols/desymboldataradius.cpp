#include "desymboldataradius.h"

#include "exception.h"
#include "radiuslayout.h"
#include "symbolfields.h"
#include "symbolpartplacement.h"

namespace {

constexpr const char* SOURCE = "desymboldataradius";
constexpr int LINE_NO_SUCH_PART = 38;
constexpr int PART_COUNT = 2;
constexpr int ARROW = 0;
constexpr int LABEL = 1;

}  // namespace

DESymbolDataRadius::DESymbolDataRadius(int id) : DESymbolData(DESymbolDataUtil::DESymbolType::Radius, id) {}

DESymbolDataRadius::~DESymbolDataRadius() = default;

std::shared_ptr<DESymbolData> DESymbolDataRadius::create() { return std::make_shared<DESymbolDataRadius>(-1); }

void DESymbolDataRadius::serializeRaw(OSerialStream& out) const
{
    DESymbolData::serializeRaw(out);
    visitArcLabelFields(*this, SymbolFieldWriter{out});
}

void DESymbolDataRadius::deserializeRaw(ISerialStream& in)
{
    DESymbolData::deserializeRaw(in);
    visitArcLabelFields(*this, SymbolFieldReader{in});
}

std::shared_ptr<DESymbolData> DESymbolDataRadius::duplicate() const
{
    return std::make_shared<DESymbolDataRadius>(*this);
}

void DESymbolDataRadius::createParts(const DrawEditManager&)
{
    parts.resize(PART_COUNT);
    placeRadiusParts(*this, ARROW, arc, lr, aDispl, text, true, false);
    syncPickable();
}

std::string DESymbolDataRadius::getClassID() const { return "DESymbolDataRadius"; }

void DESymbolDataRadius::print(std::ostream& os) const
{
    DESymbolData::print(os);
    visitArcLabelFields(*this, SymbolFieldPrinter{os});
}

void DESymbolDataRadius::computeSymbolProperties(int partIndex, double x, double y)
{
    if (partIndex == ARROW)
        dragRadiusArrow(arc, {x, y}, aDispl, modified);
    else if (partIndex == LABEL)
        dragRadiusLabel(arc, {x, y}, lr, aDispl, modified);
    else
        throw vnbase::Exception(SOURCE, LINE_NO_SUCH_PART, "Internal_geometry_error");
}

DESymbolPartArrow* DESymbolDataRadius::getArrow() const { return symbolPartAt<DESymbolPartArrow>(*this, ARROW); }

DESymbolPartTextLabel* DESymbolDataRadius::getTextLabel() const
{
    return symbolPartAt<DESymbolPartTextLabel>(*this, LABEL);
}

vnbase::UString DESymbolDataRadius::getPrefixForWhenArrowIsOutside() const { return vnbase::UString("R"); }
