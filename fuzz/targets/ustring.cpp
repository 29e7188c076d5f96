// The UTF-16 string built from the input as raw units, as checked units and as UTF-8, then
// measured, cut at the positions it reports and converted back.
#include "fuzztarget.h"
#include "tqutil/ustring.h"

#include <string>
#include <vector>

namespace {

// Every position in [0, length()] is valid: it maps to a unit index within the text, and every
// cut within the length stays within the text.
void walk(const vnbase::UString& s)
{
    const unsigned long length = static_cast<unsigned long>(s.length());
    const unsigned long count = s.getCodeUnitCount();
    for (unsigned long pos : {0UL, length / 2, length > 0 ? length - 1 : 0, length}) {
        const unsigned long unit = s.getCodeUnitIdxFor(pos);
        if (unit > count) tqfuzz::broken("position past the text");
        if (s.getCharPosForCodeUnitIdx(unit) > length) tqfuzz::broken("character position past the length");
        const vnbase::UString cut(s, pos, length - pos);
        if (cut.getCodeUnitCount() > count - unit) tqfuzz::broken("substring longer than its text");
        if (vnbase::UString::calcCodeUnits(s, pos, length - pos) > count - unit)
            tqfuzz::broken("unit count past the text");
    }
    vnbase::UString::const_iterator it(s, 0);
    for (unsigned long steps = 0; it.next() && steps <= count; ++steps) {
    }
    while (it.prev()) {
    }
    std::string utf8, ascii;
    s.getUtf8Str(utf8);
    s.getAsciiString(ascii);
    vnbase::UString::check(s.getCodeUnits());
    vnbase::UString::calcUtf8CodeUnits(s.getCodeUnits());
}

}  // namespace

TQ_FUZZ_TARGET(ustring)
{
    std::vector<unsigned short> units(size / 2 + 1, 0);
    for (std::size_t i = 0; i + 1 < size; i += 2) units[i / 2] = static_cast<unsigned short>(data[i] | data[i + 1] << 8);

    vnbase::UString raw;
    raw.assign(units.data(), size / 2);
    walk(raw);
    walk(vnbase::UString(units.data()));

    std::string bytes = tqfuzz::text(data, size);
    vnbase::UString fromUtf8;
    fromUtf8.initUtf8(bytes);
    walk(fromUtf8);
    walk(vnbase::UString(bytes));
    vnbase::UString::calcCodeUnits(reinterpret_cast<const unsigned char*>(bytes.c_str()));
    return 0;
}
