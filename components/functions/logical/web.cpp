// HYPERLINK, ENCODEURL and the stand-ins for web services and XML queries.
#include <string>

#include "components/functions/logical/logical_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

// Produces the cell text for links and encodes text for URLs; the web and XML functions get a
// fixed #VALUE!. HYPERLINK prefers a given friendly name, even one that is blank, which shows as
// 0, and falls back to the link otherwise.
Value fn_hyperlink(FunctionArgs args, FunctionContext&) {
    // No link object exists: the cell shows the friendly name or the link.
    if (arg_given(args, 1)) {
        const Value name = value_to_scalar(args[1].value);
        if (name.is_empty()) return Value::number(0);
        return finish_result(name);
    }
    if (args.empty()) return Value::error(CellError::Value);
    return finish_result(value_to_scalar(args[0].value));
}

Value fn_encodeurl(FunctionArgs args, FunctionContext&) {
    const auto text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.value().size());
    for (const char ch : text.value()) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            // Each byte is escaped by itself, high half first: a space (0x20) becomes %20, and a
            // character stored as C3 A9 becomes %C3%A9.
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0F]);
        }
    }
    return finish_result(text_value(std::move(encoded)));
}

Value fn_unavailable_web(FunctionArgs, FunctionContext&) { return Value::error(CellError::Value); }

}  // namespace kg::sheet
