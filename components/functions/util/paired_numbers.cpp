#include "components/functions/util/paired_numbers.h"

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<std::vector<Pair>> paired_numbers(const Value& first, const Value& second) {
    const SharedArray a = array_arg(first);
    const SharedArray b = array_arg(second);
    if (a->data.size() != b->data.size()) return CellError::NA;
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < a->data.size(); ++i) {
        const Value& u = a->data[i];
        const Value& v = b->data[i];
        if (u.is_error()) return u.as_error();
        if (v.is_error()) return v.as_error();
        if (u.is_number() && v.is_number()) pairs.push_back({u.as_number(), v.as_number()});
    }
    return pairs;
}

}  // namespace kg::sheet
