#include <iostream>
#include <string>

#include "tools/cli/cli.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/document/unknown_keys.h"

namespace kg::cli {

namespace {

struct LeafCheck {
    const Json& schema;
    const Json& document;
    std::size_t checked = 0;
    std::size_t failed = 0;

    // Every scalar and every empty array or object is checked as if it were
    // written at its path.
    void visit(const Json& node, const std::string& path) {
        auto child = [&](const std::string& segment) { return path.empty() ? segment : path + "." + segment; };
        if (node.is_object() && !node.empty()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it.key().find('.') != std::string::npos || it.key().empty()) {
                    // A path cannot name such a key; say so and go on.
                    std::cerr << "note: key '" << it.key() << "' under '" << path
                              << "' cannot be addressed by a path; not checked\n";
                    continue;
                }
                visit(it.value(), child(it.key()));
            }
        } else if (node.is_array() && !node.empty()) {
            for (std::size_t i = 0; i < node.size(); ++i) visit(node[i], child(std::to_string(i)));
        } else {
            ++checked;
            auto result = chart::check_document_write(schema, document, path, node);
            if (!result) {
                ++failed;
                std::cerr << result.error().message << '\n';
            }
        }
    }
};

}  // namespace

// Checks every leaf of a document against the chart schema, then every key
// against the keys the schema knows, then the size of the data grid: one
// message per failing path, per unknown key and for a grid too large on stderr, a summary on stdout ("failed" counts both), exit 1
// when any failed.
int cmd_check(Args args) {
    if (args.size() != 1) return usage_error("check takes a document");
    auto text = read_input(args[0]);
    if (!text) return fail(text.error());
    auto doc = chart::parse_chart_document(*text);
    if (!doc) return fail({doc.error().code, args[0] + ": " + doc.error().message});
    const Result<Json>& schema = chart::shared_chart_schema();
    if (!schema) return fail(schema.error());
    LeafCheck check{*schema, *doc};
    check.visit(*doc, "");
    for (const Error& unknown : chart::unknown_document_keys(*schema, *doc)) {
        ++check.failed;
        std::cerr << unknown.message << '\n';
    }
    if (auto size = chart::check_chart_data_size(*doc); !size) {
        ++check.failed;
        std::cerr << size.error().message << '\n';
    }
    print_json(Json{{"checked", check.checked}, {"failed", check.failed}});
    return check.failed == 0 ? 0 : 1;
}

}  // namespace kg::cli

KG_TOOL_COMMAND("check", "DOC", "check every value and key of a chart document against the chart schema",
                kg::cli::cmd_check)
