// kg-sheet functions [NAME]: the worksheet-function catalogue as JSON.
//
// Without NAME prints {"count", "functions": [...]} in catalogue order; each
// entry has "place" (1-based position in the catalogue), "name",
// "signature", "description", "category", "min_args", "max_args" (null when
// unlimited) and "volatile". With NAME prints that one entry; the name is
// matched as a formula would (any letter case, "_xlfn." prefixes ignored).
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "tools/cli/cli.h"
#include "components/functions/function_registry.h"

namespace kg::cli {

namespace {

Json descriptor_json(const kg::sheet::FunctionDescriptor& d, std::size_t place) {
    Json out{
        {"place", place},
        {"name", std::string(d.name)},
        {"signature", std::string(d.signature)},
        {"description", std::string(d.description)},
        {"category", std::string(kg::sheet::function_category_name(d.category))},
        {"min_args", d.min_args},
        {"volatile", d.is_volatile != 0},
    };
    if (d.max_args == kg::sheet::kUnlimitedArgs) out["max_args"] = nullptr;
    else out["max_args"] = d.max_args;
    return out;
}

}  // namespace

int cmd_sheet_functions(Args args) {
    if (args.size() > 1) return usage_error("functions takes at most one NAME");
    const kg::sheet::FunctionRegistry& registry = kg::sheet::function_registry();
    if (args.size() == 1) {
        const kg::sheet::FunctionDescriptor* d = kg::sheet::find_function_descriptor(args[0]);
        if (d == nullptr) {
            std::vector<std::string> names;
            names.reserve(registry.descriptors.size());
            for (const kg::sheet::FunctionDescriptor& each : registry.descriptors) names.emplace_back(each.name);
            // The catalogue's names are upper case and a formula reads any case.
            return fail(Error{"unknown_function", "no worksheet function named '" + args[0] + "'" +
                                                      nearest_note(names, ascii_upper(args[0]))});
        }
        const auto place = static_cast<std::size_t>(d - registry.descriptors.data()) + 1;
        return print_json(descriptor_json(*d, place));
    }
    Json list = Json::array();
    for (std::size_t i = 0; i < registry.descriptors.size(); ++i)
        list.push_back(descriptor_json(registry.descriptors[i], i + 1));
    return print_json(Json{{"count", registry.descriptors.size()}, {"functions", std::move(list)}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("functions", "[NAME]",
                "list the registered worksheet functions (or one by name) with signature, category and "
                "volatile flag, as JSON",
                kg::cli::cmd_sheet_functions)
