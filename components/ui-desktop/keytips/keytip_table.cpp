/*
 * Holds the ribbon's key sequences with the target of each, and answers two kinds of question
 * about them: what a typed sequence means, and which keys lead from it to a given command or
 * dialog. The raw rows are turned into typed rows once, on first use, and the lookups scan those
 * rows in table order, so the order of the rows settles ties. Targets are compared in one place,
 * `keytip_target_matches`, which the searches by id share. The lookups keep no state of their own;
 * the caller passes in what has been typed so far.
 */
#include "components/ui-desktop/keytips/keytip_table.h"

#include <algorithm>

namespace kg::sheet::ui {
namespace {

// A row as written in the table, with its kind as a plain number to keep the list short. The
// number is cast to `KeyTipKind` without a check, so it has to agree with the values of that enum.
struct KeyTipRawRow {
    std::string_view keys;
    int kind;
    std::string_view target;
};

// In table order: the first row of a sequence wins, and candidates are
// listed in this order.
constexpr KeyTipRawRow kRawRows[] = {
    {"H", 5, "Home"},
    {"N", 5, "Insert"},
    {"JI", 5, "Draw"},
    {"P", 5, "Page Layout"},
    {"M", 5, "Formulas"},
    {"A", 5, "Data"},
    {"R", 5, "Review"},
    {"W", 5, "View"},
    {"E", 5, "Home"},
    {"O", 5, "Home"},
    {"HAR", 1, "home.alignRight"},
    {"HAT", 1, "home.alignTop"},
    {"HAM", 1, "home.alignMiddle"},
    {"HAB", 1, "home.alignBottom"},
    {"HAL", 1, "home.alignLeft"},
    {"HAC", 1, "home.alignCenter"},
    {"HVS", 2, "pasteSpecial"},
    {"ES", 2, "pasteSpecial"},
    {"HOI", 1, "home.autofitColumnWidth"},
    {"OCA", 1, "home.autofitColumnWidth"},
    {"WVG", 1, "view.gridlines"},
    {"H0", 1, "home.increaseDecimal"},
    {"H1", 1, "home.bold"},
    {"H2", 1, "home.italic"},
    {"H3", 1, "home.underline"},
    {"H5", 1, "home.decreaseIndent"},
    {"H6", 1, "home.increaseIndent"},
    {"H9", 1, "home.decreaseDecimal"},
    {"HAN", 1, "home.accounting"},
    {"HAS", 1, "home.addIns"},
    {"HB", 6, ""},
    {"HBA", 1, "home.borders"},
    {"HBB", 1, "home.borders"},
    {"HBC", 1, "home.borders"},
    {"HBD", 1, "home.borders"},
    {"HBE", 1, "home.borders"},
    {"HBG", 1, "home.drawBorder"},
    {"HBH", 1, "home.borders"},
    {"HBI", 1, "home.borders"},
    {"HBL", 1, "home.borders"},
    {"HBM", 1, "home.borders"},
    {"HBN", 1, "home.borders"},
    {"HBO", 1, "home.borders"},
    {"HBP", 1, "home.borders"},
    {"HBR", 1, "home.borders"},
    {"HBS", 1, "home.borders"},
    {"HBT", 1, "home.borders"},
    {"HBU", 1, "home.borders"},
    {"HBW", 1, "home.drawBorder"},
    {"HBY", 1, "home.borders"},
    {"HC", 1, "edit.copy"},
    {"HDC", 1, "home.deleteColumns"},
    {"HDD", 2, "deleteCells"},
    {"HDR", 1, "home.deleteRows"},
    {"HDS", 1, "home.deleteSheet"},
    {"HEA", 1, "edit.clearAll"},
    {"HEC", 1, "edit.clearContents"},
    {"HEF", 1, "edit.clearFormats"},
    {"HEL", 1, "edit.clearHyperlinks"},
    {"HEM", 1, "edit.clearComments"},
    {"HFC", 4, "home.fontColor"},
    {"HFDC", 1, "home.conditionalFormat"},
    {"HFDF", 2, "find"},
    {"HFDG", 2, "goTo"},
    {"HFDM", 1, "edit.find"},
    {"HFDO", 3, "home.selectObjects"},
    {"HFDP", 1, "arrange.selectionPane"},
    {"HFDR", 2, "find"},
    {"HFDS", 2, "goToSpecial"},
    {"HFF", 4, "home.fontName"},
    {"HFG", 1, "home.increaseFontSize"},
    {"HFI", 6, ""},
    {"HFIA", 3, "home.fillAcrossWorksheets"},
    {"HFID", 1, "edit.fillDown"},
    {"HFIF", 1, "edit.flashFill"},
    {"HFIJ", 1, "home.justify"},
    {"HFIL", 1, "edit.fillLeft"},
    {"HFIR", 1, "edit.fillRight"},
    {"HFIS", 2, "series"},
    {"HFIU", 1, "edit.fillUp"},
    {"HFK", 1, "home.decreaseFontSize"},
    {"HFM", 2, "formatCells"},
    {"HFP", 1, "edit.formatPainter"},
    {"HFQ", 4, "home.orientation"},
    {"HFS", 4, "home.fontSize"},
    {"HH", 4, "home.fillColor"},
    {"HIC", 1, "home.insertColumns"},
    {"HIE", 2, "insertCells"},
    {"HII", 2, "insertCells"},
    {"HIR", 1, "home.insertRows"},
    {"HIS", 1, "home.insertSheet"},
    {"HJ", 6, ""},
    {"HJN", 1, "home.newCellStyle"},
    {"HK", 1, "home.comma"},
    {"HL", 6, ""},
    {"HLC", 6, ""},
    {"HLCE", 1, "home.clearRules"},
    {"HLCS", 1, "home.clearRules"},
    {"HLCT", 1, "home.clearRules"},
    {"HLD", 1, "home.conditionalFormat"},
    {"HLH", 1, "home.conditionalFormat"},
    {"HLN", 1, "home.conditionalFormat"},
    {"HLR", 1, "home.manageRules"},
    {"HLT", 1, "home.conditionalFormat"},
    {"HM", 6, ""},
    {"HMA", 1, "home.mergeAcross"},
    {"HMC", 1, "home.mergeCenter"},
    {"HMM", 1, "home.mergeCells"},
    {"HMU", 1, "home.unmergeCells"},
    {"HN", 4, "home.numberFormat"},
    {"HOA", 1, "home.autofitRowHeight"},
    {"HOD", 2, "defaultWidth"},
    {"HOE", 1, "home.formatCells"},
    {"HOH", 2, "rowHeight"},
    {"HOL", 1, "home.lockCell"},
    {"HOM", 2, "moveSheet"},
    {"HOP", 2, "protectSheet"},
    {"HOR", 2, "renameSheet"},
    {"HOT", 1, "sheet.tabColor"},
    {"HOUC", 1, "home.hideColumns"},
    {"HOUH", 1, "sheet.unhide"},
    {"HOUL", 1, "home.unhideColumns"},
    {"HOUO", 1, "home.unhideRows"},
    {"HOUR", 1, "home.hideRows"},
    {"HOUS", 1, "sheet.hide"},
    {"HOW", 2, "columnWidth"},
    {"HP", 1, "home.percent"},
    {"HSC", 1, "data.clearFilter"},
    {"HSF", 1, "data.filter"},
    {"HSO", 1, "data.sortDescending"},
    {"HSS", 1, "data.sortAscending"},
    {"HSU", 1, "data.sort"},
    {"HT", 6, ""},
    {"HTN", 1, "table.style"},
    {"HTP", 1, "table.style"},
    {"HU", 6, ""},
    {"HUA", 1, "formulas.autoSum"},
    {"HUC", 1, "formulas.autoSum"},
    {"HUI", 1, "formulas.autoSum"},
    {"HUM", 1, "formulas.autoSum"},
    {"HV", 6, ""},
    {"HVP", 1, "edit.paste"},
    {"HW", 6, ""},
    {"HWW", 1, "home.wrapText"},
    {"HX", 1, "edit.cut"},
    {"NC1", 4, "insert.chart.column"},
    {"NC2", 1, "review.newComment"},
    {"NCM", 2, "comment"},
    {"NCB", 1, "insert.checkbox"},
    {"ND", 4, "insert.chart.scatter"},
    {"NE", 3, "insert.equation"},
    {"NF", 6, ""},
    {"NFP", 6, ""},
    {"NFPF", 1, "insert.picture"},
    {"NH1", 2, "headerFooter"},
    {"NHF", 1, "pageLayout.headerFooter"},
    {"NHI", 4, "insert.chart.hierarchy"},
    {"NI1", 1, "insert.chart"},
    {"NI2", 2, "insertLink"},
    {"NJ", 3, "insert.object"},
    {"NM1T", 1, "insert.picture"},
    {"NM2", 1, "insert.chart"},
    {"NN1", 4, "insert.chart.line"},
    {"NNS", 1, "insert.icons"},
    {"NP", 6, ""},
    {"NPB", 1, "insert.picture"},
    {"NPF", 1, "insert.picture"},
    {"NPI", 1, "insert.picture"},
    {"NPO", 1, "insert.picture"},
    {"NQ", 4, "insert.chart.pie"},
    {"NR", 1, "insert.recommendedCharts"},
    {"NSA", 4, "insert.chart.statistic"},
    {"NSC", 3, "insert.screenshot"},
    {"NSD", 1, "insert.chart"},
    {"NSF", 1, "insert.slicer"},
    {"NSH", 1, "insert.shape"},
    {"NSP", 1, "insert.recommendedPivotTables"},
    {"NST", 3, "insert.timeline"},
    {"NSZ", 1, "insert.pivotChart"},
    {"NT", 1, "insert.table"},
    {"NU", 1, "insert.symbol"},
    {"NZS", 1, "insert.symbol"},
    {"NV", 1, "insert.pivotTable"},
    {"NW", 3, "insert.wordArt"},
    {"NX", 1, "insert.textBox"},
    {"NZK", 6, ""},
    {"NZKSL", 2, "sparkline"},
    {"NZKSO", 2, "sparkline"},
    {"NZKSW", 2, "sparkline"},
    {"NZTX", 1, "insert.textBox"},
    {"NZT", 1, "insert.textBox"},
    {"PAE", 1, "arrange.sendBackward"},
    {"PAF", 1, "arrange.bringForward"},
    {"PB", 6, ""},
    {"PBI", 1, "pageLayout.breaks"},
    {"PBR", 1, "pageLayout.breaks"},
    {"PGB", 1, "pageLayout.background"},
    {"PI", 1, "pageLayout.printTitles"},
    {"PM", 6, ""},
    {"PMA", 1, "pageLayout.margins"},
    {"PO", 1, "pageLayout.orientation"},
    {"PPG", 1, "pageLayout.printGridlines"},
    {"PPH", 1, "pageLayout.printHeadings"},
    {"PR", 6, ""},
    {"PRS", 1, "pageLayout.printArea"},
    {"PSP", 2, "pageSetup"},
    {"PSZ", 1, "pageLayout.size"},
    {"PTC", 1, "pageLayout.themeColors"},
    {"PTE", 1, "pageLayout.themeEffects"},
    {"PTF", 1, "pageLayout.themeFonts"},
    {"PTH", 6, ""},
    {"PTHB", 1, "pageLayout.theme"},
    {"PVG", 1, "view.gridlines"},
    {"PVH", 1, "view.headings"},
    {"MA", 6, ""},
    {"MAA", 1, "formulas.removeArrows"},
    {"MAP", 3, "formulas.removePrecedentArrows"},
    {"MB", 1, "formulas.calculateNow"},
    {"MC", 1, "formulas.createFromSelection"},
    {"MD", 1, "formulas.traceDependents"},
    {"ME", 4, "formulas.dateTime"},
    {"MF", 2, "insertFunction"},
    {"MG", 4, "formulas.mathTrig"},
    {"MH", 1, "formulas.showFormulas"},
    {"MI", 6, ""},
    {"MI1", 4, "formulas.financial"},
    {"MJ", 1, "formulas.calculateSheet"},
    {"MK", 6, ""},
    {"MKK", 2, "errorChecking"},
    {"ML", 4, "formulas.logical"},
    {"MM", 2, "defineName"},
    {"MN", 2, "nameManager"},
    {"MO", 4, "formulas.lookup"},
    {"MP", 1, "formulas.tracePrecedents"},
    {"MQ", 4, "formulas.moreFunctions"},
    {"MS", 6, ""},
    {"MSP", 3, "formulas.pasteName"},
    {"MT", 4, "formulas.text"},
    {"MU", 6, ""},
    {"MUA", 1, "formulas.autoSum"},
    {"MUC", 1, "formulas.autoSum"},
    {"MUF", 1, "formulas.moreFunctions"},
    {"MUI", 1, "formulas.autoSum"},
    {"MUM", 1, "formulas.autoSum"},
    {"MUS", 1, "formulas.autoSum"},
    {"MV", 2, "evaluateFormula"},
    {"MW", 1, "formulas.watchWindow"},
    {"MX", 6, ""},
    {"MXA", 1, "formulas.calculationOptions"},
    {"MXM", 1, "formulas.calculationOptions"},
    {"MXP", 1, "formulas.calculationOptions"},
    {"AB", 2, "subtotal"},
    {"AC", 1, "data.clearFilter"},
    {"AD", 1, "data.consolidate"},
    {"AE", 2, "textToColumns"},
    {"AF1", 6, ""},
    {"AF1C", 1, "insert.picture"},
    {"AF1P", 1, "insert.picture"},
    {"AFA", 3, "data.fromAccess"},
    {"AFC", 1, "data.forecastSheet"},
    {"AFE", 3, "data.analyzeData"},
    {"AFF", 1, "edit.flashFill"},
    {"AFO", 3, "data.fromOtherSources"},
    {"AFT", 3, "data.fromText"},
    {"AFW", 3, "data.fromWeb"},
    {"AG", 6, ""},
    {"AGA", 3, "data.autoOutline"},
    {"AGG", 1, "data.group"},
    {"AH", 1, "data.hideDetail"},
    {"AJ", 1, "data.showDetail"},
    {"AK", 1, "data.queriesConnections"},
    {"AM", 2, "removeDuplicates"},
    {"AO", 1, "data.queriesConnections"},
    {"AP1", 1, "file.properties"},
    {"APN", 6, ""},
    {"APND", 3, "data.fromDatabase"},
    {"APNE", 3, "data.powerQueryEditor"},
    {"APNG", 1, "data.getData"},
    {"APNH", 3, "data.fromHtml"},
    {"APNL", 3, "data.fromSqlServer"},
    {"APNS", 3, "data.dataSourceSettings"},
    {"APNT", 3, "data.fromTextLegacy"},
    {"APR", 3, "data.recentSources"},
    {"APS", 1, "data.queriesConnections"},
    {"APT", 3, "data.fromTable"},
    {"AQ", 1, "data.advancedFilter"},
    {"AR", 6, ""},
    {"ARA", 1, "data.refreshAll"},
    {"ARC", 3, "data.cancelRefresh"},
    {"ARO", 3, "data.connectionProperties"},
    {"ARR", 1, "pivot.refresh"},
    {"ARS", 3, "data.refreshStatus"},
    {"ASA", 1, "data.sortAscending"},
    {"ASD", 1, "data.sortDescending"},
    {"ASS", 2, "sort"},
    {"AT", 1, "data.filter"},
    {"AU", 6, ""},
    {"AUC", 3, "data.clearOutline"},
    {"AUU", 1, "data.ungroup"},
    {"AV", 6, ""},
    {"AVI", 1, "data.circleInvalid"},
    {"AVR", 3, "data.clearValidationCircles"},
    {"AVV", 1, "data.validation"},
    {"AW", 6, ""},
    {"AWG", 2, "goalSeek"},
    {"AWS", 1, "data.scenarioManager"},
    {"AWT", 1, "data.dataTable"},
    {"AX", 3, "data.existingConnections"},
    {"AY", 1, "data.reapply"},
    {"RA1", 2, "accessibility"},
    {"RA2", 1, "review.showComments"},
    {"RC", 2, "comment"},
    {"RD", 1, "review.deleteComment"},
    {"RG", 3, "review.showChanges"},
    {"RL", 3, "review.translate"},
    {"RN", 1, "review.nextComment"},
    {"RO", 1, "review.protectWorkbook"},
    {"RPS", 2, "protectSheet"},
    {"RPW", 1, "review.protectWorkbook"},
    {"RRS", 3, "review.smartLookup"},
    {"RS", 2, "spelling"},
    {"RTN", 1, "review.newNote"},
    {"RV", 1, "review.previousComment"},
    {"WA", 1, "view.arrangeAll"},
    {"WC", 1, "view.customViews"},
    {"WF", 6, ""},
    {"WFC", 1, "view.freezeFirstColumn"},
    {"WFF", 1, "view.freezePanes"},
    {"WFR", 1, "view.freezeTopRow"},
    {"WG", 1, "view.zoomToSelection"},
    {"WH", 1, "view.hideWindow"},
    {"WI", 1, "view.pageBreakPreview"},
    {"WJ", 4, "view.zoom"},
    {"WL", 1, "view.normal"},
    {"WM", 6, ""},
    {"WMR", 1, "view.macros"},
    {"WMV", 1, "view.macros"},
    {"WN", 1, "view.newWindow"},
    {"WP", 1, "view.pageLayout"},
    {"WQ", 2, "zoom"},
    {"WR", 1, "view.ruler"},
    {"WS", 1, "view.split"},
    {"WT", 3, "view.resetWindowPosition"},
    {"WU", 1, "view.unhideWindow"},
    {"WVC", 3, "view.focusCell"},
    {"WVF", 4, "view.formulaBar"},
    {"WVH", 1, "view.headings"},
    {"WVN", 3, "view.navigation"},
    {"WVR", 1, "view.ruler"},
    {"WW", 1, "view.switchWindows"},
    {"JAM", 1, "chart.formatSelection"},
    {"JCA", 1, "chart.addElement"},
    {"JCC", 1, "chart.changeType"},
    {"JTS", 1, "table.style"},
    {"JTV", 1, "table.summarizePivot"},
    {"FA", 1, "file.saveAs"},
    {"FC", 1, "file.close"},
    {"FEA", 1, "file.exportPdf"},
    {"FEC", 1, "file.saveAs"},
    {"FI", 1, "file.properties"},
    {"FN", 1, "file.new"},
    {"FO", 1, "file.open"},
    {"FP", 1, "file.print"},
    {"Q", 3, "ui.search"},
    // The title bar's Home button, a key of its own beside the tabs' letters.
    {"1", 2, "start"},
};

// Taken from the array itself, so adding or removing a row needs no second edit.
constexpr std::size_t kRowCount = sizeof(kRawRows) / sizeof(kRawRows[0]);

// The typed copy of the raw rows, index for index. Only the views are copied; the text they point
// to is string literals, which live as long as the program.
struct KeyTipTableData {
    KeyTipRow rows[kRowCount];
    KeyTipTableData() {
        for (std::size_t i = 0; i < kRowCount; ++i)
            rows[i] = KeyTipRow{kRawRows[i].keys, static_cast<KeyTipKind>(kRawRows[i].kind), kRawRows[i].target};
    }
};

// The local static is built on the first call, once even if several threads arrive together.
// Callers can therefore keep spans and views into the rows without caring about their lifetime.
const KeyTipTableData& keytip_table_data() {
    static const KeyTipTableData t;
    return t;
}

// The comparison is strict: HBA goes beyond HB, but HB does not go beyond itself. Empty text is
// the beginning of every non-empty key sequence.
bool longer_and_begins_with(std::string_view keys, std::string_view text) {
    return keys.size() > text.size() && keys.starts_with(text);
}

}  // namespace

std::span<const KeyTipRow> keytip_rows() { return {keytip_table_data().rows, kRowCount}; }

// Gives the first tip that goes on from `typed`, taking the groups in order and the tips of a
// group in order. The result is the whole tip, not just its next key. A tip equal to `typed` does
// not count, so none means that typing further leads nowhere.
std::optional<std::string> next_key_tip_match(std::string_view typed,
                                              std::span<const std::vector<std::string_view>> groups) {
    for (const auto& group : groups)
        for (const std::string_view tip : group)
            if (longer_and_begins_with(tip, typed)) return std::string(tip);
    return std::nullopt;
}

// The table is wrapped as a single group so that `next_key_tip_match` can search it, and the
// wrapping is done once. A sequence can be a row and a prefix at the same time: H is the row of
// the Home tab and also begins HAR. HAR itself is no prefix, as no row goes on from it.
bool keytip_is_prefix(std::string_view text) {
    static const std::vector<std::vector<std::string_view>> table = [] {
        std::vector<std::string_view> keys;
        for (const KeyTipRow& r : keytip_rows()) keys.push_back(r.keys);
        return std::vector<std::vector<std::string_view>>{std::move(keys)};
    }();
    return next_key_tip_match(text, table).has_value();
}

// An exact match, including case, and the rows use capitals and digits only. A prefix without a
// row of its own, such as HF, gives none, so callers ask `keytip_is_prefix` as well.
std::optional<KeyTipRow> keytip_row_by_keys(std::string_view text) {
    for (const KeyTipRow& r : keytip_rows())
        if (r.keys == text) return r;
    return std::nullopt;
}

// A row of its own decides before the prefix test does. HB is a step by its row, and HF is one
// because it has no row but begins HFC. H is not, although longer rows begin with it, because its
// row selects a tab.
bool keytip_is_step(std::string_view text) {
    if (const auto row = keytip_row_by_keys(text)) return row->kind == KeyTipKind::Step;
    return keytip_is_prefix(text);
}

// Looks only at sequences of one key: `ui.search` gives Q and `dialog:start` gives 1. Tab rows
// never match an id, so a tab's letter has to come from `keytip_for_tab`.
std::optional<std::string> keytip_top_level(std::string_view id) {
    for (const KeyTipRow& r : keytip_rows())
        if (r.keys.size() == 1 && keytip_target_matches(r, id)) return std::string(r.keys);
    return std::nullopt;
}

// A tab can have several rows and the first one wins: Home gives H, not the later E or O. The
// result can be longer than one key, as JI for Draw.
std::optional<std::string> keytip_for_tab(std::string_view tab) {
    for (const KeyTipRow& r : keytip_rows())
        if (r.kind == KeyTipKind::Tab && r.target == tab) return std::string(r.keys);
    return std::nullopt;
}

// Dialog rows hold the bare dialog name while ids carry a `dialog:` prefix of seven characters, so
// `dialog:pasteSpecial` matches the rows HVS and ES. Tabs and steps match nothing, which also
// keeps an empty id from matching the empty target of a step row.
bool keytip_target_matches(const KeyTipRow& row, std::string_view id) {
    switch (row.kind) {
        case KeyTipKind::Command:
        case KeyTipKind::CommandIfKnown:
        case KeyTipKind::OpenControl: return row.target == id;
        case KeyTipKind::Dialog: return id.starts_with("dialog:") && id.substr(7) == row.target;
        case KeyTipKind::Tab:
        case KeyTipKind::Step: return false;
    }
    // Reached only if a row's number, cast from the raw table, is none of the enum's named values.
    return false;
}

// Every sequence that goes on from `typed` and ends at `id`, in table order. Before the first key
// it gives nothing, so the functions built on it offer no keys at the top level. With H typed,
// `home.bold` gives H1 alone, while `home.borders` gives HBA, HBB and the other border rows.
std::vector<std::string> keytip_candidates(std::string_view typed, std::string_view id) {
    std::vector<std::string> out;
    if (typed.empty()) return out;
    for (const KeyTipRow& r : keytip_rows())
        if (keytip_target_matches(r, id) && longer_and_begins_with(r.keys, typed)) out.emplace_back(r.keys);
    return out;
}

// The keys that can be shown for one command. A single candidate is given whole, as HAR for
// `home.alignRight` after H. Several are cut down to the beginning they share: the border rows
// after H give HB.
std::optional<std::string> keytip_badge_for_command(std::string_view typed, std::string_view id) {
    const std::vector<std::string> candidates = keytip_candidates(typed, id);
    if (candidates.empty()) return std::nullopt;
    if (candidates.size() == 1) return candidates[0];
    std::string prefix = candidates[0];
    for (const std::string& c : candidates) {
        // Shortens the prefix to what it has in common with each candidate in turn; it can shrink
        // but not grow.
        std::size_t n = 0;
        while (n < prefix.size() && n < c.size() && prefix[n] == c[n]) ++n;
        prefix.resize(n);
    }
    // The candidates all begin with `typed`, so the prefix is never shorter than it. If it is no
    // longer either, the ways part at the next key and no single badge fits: after HB,
    // `home.borders` gives none.
    if (prefix.size() > typed.size()) return prefix;
    return std::nullopt;
}

// One badge for a control that stands for several commands, always exactly one key beyond `typed`.
// After H, `home.mergeAcross` and `home.mergeCenter` lead to HMA and HMC, neither of which is one
// key away, so the badge is their common step HM.
std::optional<std::string> keytip_badge_for_commands(std::string_view typed, std::span<const std::string> ids) {
    if (typed.empty()) return std::nullopt;
    std::vector<std::string> candidates;
    for (const std::string& id : ids)
        for (std::string& c : keytip_candidates(typed, id)) candidates.push_back(std::move(c));
    if (candidates.empty()) return std::nullopt;
    std::vector<std::string> choices;
    // Sequences that finish with the next key come first; if there is one, steps are not
    // considered at all.
    for (const std::string& c : candidates)
        if (c.size() == typed.size() + 1) choices.push_back(c);
    if (choices.empty())
        for (const std::string& c : candidates) {
            // Here the candidates are all at least two keys ahead, so this cut is a real prefix.
            // It is kept once, and only if typing it leaves the sequence open.
            std::string step = c.substr(0, typed.size() + 1);
            if (keytip_is_step(step) && std::ranges::find(choices, step) == choices.end()) choices.push_back(step);
        }
    if (choices.empty()) return std::nullopt;
    std::size_t best = 0, best_count = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const auto count = static_cast<std::size_t>(
            std::ranges::count_if(candidates, [&](const std::string& c) { return c.starts_with(choices[i]); }));
        // The choice that leads to the most candidates wins, and the strict comparison leaves a
        // tie with the earlier one. After H, `home.conditionalFormat` offers HF, which covers only
        // HFDC, and HL, which covers HLD, HLH, HLN and HLT, so HL is taken.
        if (count > best_count) {
            best = i;
            best_count = count;
        }
    }
    return choices[best];
}

// All the next steps towards the given commands, where `keytip_badge_for_commands` settles for
// one: `home.conditionalFormat` after H gives both HF and HL. The order follows `ids` first and
// the table second. Empty `typed` is allowed here: `file.open` then gives F, which has no row of
// its own but begins FO.
std::vector<std::string> keytip_steps_for_commands(std::string_view typed, std::span<const std::string> ids) {
    std::vector<std::string> out;
    for (const std::string& id : ids)
        for (const KeyTipRow& r : keytip_rows()) {
            // A row only one key ahead finishes with that key and passes through no step, so at
            // least two more keys are required.
            if (!keytip_target_matches(r, id) || !r.keys.starts_with(typed) || r.keys.size() < typed.size() + 2)
                continue;
            std::string step(r.keys.substr(0, typed.size() + 1));
            // Many rows can share a step, as the border rows share HB, so each step is listed
            // once.
            if (keytip_is_step(step) && std::ranges::find(out, step) == out.end()) out.push_back(std::move(step));
        }
    return out;
}

// The sequence that reaches `id` with exactly one more key, or none if it takes more.
// `home.fontColor` gives HFC after HF but nothing after H. Where several rows fit, the first is
// taken, so `home.borders` after HB gives HBA, although `keytip_badge_for_command` finds no badge
// there.
std::optional<std::string> keytip_menu_entry(std::string_view typed, std::string_view id) {
    for (const KeyTipRow& r : keytip_rows())
        if (keytip_target_matches(r, id) && r.keys.starts_with(typed) && r.keys.size() == typed.size() + 1)
            return std::string(r.keys);
    return std::nullopt;
}

}  // namespace kg::sheet::ui
