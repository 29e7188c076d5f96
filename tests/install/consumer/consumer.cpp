// A property value goes through a binary serial stream and back; reading past the end throws
// the library's exception with its message key. Exits 0 when all of it holds. The consumer's own
// "exception.h" stands beside the library's "tqutil/exception.h" without a collision.
#include "exception.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <string>
#include <vector>

using consumer::check;

int main()
{
    vnbase::Prop prop;
    prop.setInt("Order", 3);
    prop.setString("Name", "consumer");

    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << prop.getInt("Order") << prop.getString("Name");

    ISerialBinaryMemoryStream in(bytes);
    int order = 0;
    std::string name;
    in >> order >> name;

    std::string key;
    try {
        in >> order;
    } catch (const vnbase::Exception& e) {
        key = e.getMessage(0);
    }
    const bool ok = check(order == 3, "order") & check(name == "consumer", "name") &
                    check(key == "End_of_file_reached", "end of data");
    return ok ? 0 : 1;
}
