// The field placement commands: adding a field to an area.
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

PivotSourceFields source_fields(const PivotSource& source) {
    return PivotSourceFields{source.names, source.numeric, source.dates};
}

const char* area_name(PivotArea area) {
    switch (area) {
        case PivotArea::Columns: return "columns";
        case PivotArea::Values: return "values";
        case PivotArea::Filters: return "filters";
        case PivotArea::Rows: break;
    }
    return "rows";
}

}  // namespace

kg::Result<PivotArea, CmdError> parse_pivot_area(std::string_view command, std::optional<std::string_view> text) {
    if (!text) return CmdError::invalid_params(command, "missing `area` (rows|columns|values|filters)");
    const std::string word = ascii_lower(*text);
    if (word == "row" || word == "rows") return PivotArea::Rows;
    if (word == "column" || word == "columns" || word == "cols") return PivotArea::Columns;
    if (word == "value" || word == "values" || word == "data") return PivotArea::Values;
    if (word == "filter" || word == "filters") return PivotArea::Filters;
    return CmdError::invalid_params_owned(command, "unknown area `" + word + "` (rows|columns|values|filters)");
}

CmdResult cmd_pivot_add_field(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.addField";
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(kCommand, "missing `field`");
    const auto area = parse_pivot_area(kCommand, arg_str(args, "area"));
    if (!area) return area.error();
    PivotFieldRequest request;
    request.name = std::string(*field);
    request.area = *area;
    if (const auto func_text = arg_str(args, "func")) {
        request.func = parse_pivot_func(*func_text);
        if (!request.func) {
            return CmdError::invalid_params_owned(kCommand, "unknown function `" + std::string(*func_text) + "`");
        }
    }
    if (const auto caption = arg_str(args, "name")) request.caption = std::string(*caption);
    request.position = arg_u32(args, "position");
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        std::string canonical;
        const auto done =
            rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
                const PivotSourceFields fields = source_fields(source);
                auto added = add_pivot_field(kCommand, pivot, fields, request);
                if (!added) return added;
                auto name = resolve_pivot_field_name(kCommand, pivot, fields, request.name);
                if (!name) return kg::Result<bool, CmdError>(std::move(name).error());
                canonical = std::move(*name);
                return kg::Result<bool, CmdError>(true);
            });
        if (!done) return done.error();
        return kg::Json{{"field", canonical}, {"area", area_name(*area)}, {"range", range_ref_to_a1(done->range)}};
    });
}

CmdResult cmd_pivot_remove_field(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.removeField";
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(kCommand, "missing `field`");
    std::optional<PivotArea> area;
    if (const auto text = arg_str(args, "area")) {
        const auto parsed = parse_pivot_area(kCommand, text);
        if (!parsed) return parsed.error();
        area = *parsed;
    }
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    const std::string name(*field);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource&) {
            if (area) return take_area_field(kCommand, pivot, name, *area);
            bool any = false;
            for (const PivotArea each : {PivotArea::Rows, PivotArea::Columns, PivotArea::Values, PivotArea::Filters}) {
                if (take_area_field(kCommand, pivot, name, each)) any = true;
            }
            if (any) return kg::Result<bool, CmdError>(true);
            return kg::Result<bool, CmdError>(
                CmdError::invalid_params_owned(kCommand, "`" + name + "` isn't in the PivotTable"));
        });
        if (!done) return done.error();
        return kg::Json{{"range", range_ref_to_a1(done->range)}};
    });
}

}  // namespace kg::sheet
