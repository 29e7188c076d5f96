#pragma once

// The value kinds of the typed serial operators, numbered: an input of the serial targets is a
// sequence of (kind letter, value of the kind), as the seed writer makes it. Kind k is the
// letter 'A' + k, which both encodings keep; any byte b reads as kind (b - 'A') % valueKinds.

class ISerialStream;
class OSerialStream;

namespace tqfuzz {

constexpr int valueKinds = 23;

// Reads kind numbers and values until the stream refuses.
void readTypedValues(ISerialStream& in);

// Writes the kind number and a sample value of the kind.
void writeTypedValue(OSerialStream& out, int kind);

}  // namespace tqfuzz
