// The review module's commands, in menu order.
#include "components/engine/cmd/review/review_catalog.h"

#include "components/engine/cmd/review/comments/comment_commands.h"
#include "components/engine/cmd/review/protection_commands.h"
#include "components/engine/cmd/review/statistics_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Each row ties an id and its menu texts to the function that runs it. The ids are what callers
// pass, as the tests do with "review.nextComment", so a changed id breaks them. The argument text
// documents what the function itself reads and has to be kept in step by hand. The two walking
// commands ask for HasComments, so with no thread on a visible sheet they are refused before their
// function runs; the other rows need only an open workbook. All five actions on edit ranges share
// one row and are told apart by `action`.
constexpr CatalogRow kReviewCatalogRows[] = {
    {"review.protectSheet", "Protect Sheet…", nullptr, "Review|Protect", "{password?, formatCells?, formatColumns?, formatRows?, insertRows?, insertColumns?, deleteRows?, deleteColumns?, sort?, autofilter?}", Enabled::OpenWorkbook, true, true, cmd_review_protect_sheet},
    {"review.unprotectSheet", "Unprotect Sheet", nullptr, "Review|Protect", "{password?}", Enabled::OpenWorkbook, true, true, cmd_review_unprotect_sheet},
    {"review.protectWorkbook", "Protect Workbook", nullptr, "Review|Protect", "{on?: bool (default: toggle), password?} (structure protection; unprotecting needs the password when one was set)", Enabled::OpenWorkbook, true, true, cmd_review_protect_workbook},
    {"review.workbookStatistics", "Workbook Statistics", nullptr, "Review|Proofing", "{}", Enabled::OpenWorkbook, false, false, cmd_review_workbook_statistics},
    {"review.allowEditRanges", "Allow Edit Ranges…", nullptr, "Review|Protect", "{action?: list (default) | add | modify | delete | unlock, title?, range?, password?, newTitle?, sheet?} → ranges", Enabled::OpenWorkbook, false, true, cmd_review_allow_edit_ranges},
    {"review.checkAccessibility", "Check Accessibility", nullptr, "Review|Accessibility", "{} → issues", Enabled::OpenWorkbook, false, false, cmd_review_check_accessibility},
    {"review.previousComment", "Previous Comment", nullptr, "Review|Comments", "{} → {sheet, cell}", Enabled::HasComments, true, false, cmd_review_previous_comment},
    {"review.nextComment", "Next Comment", nullptr, "Review|Comments", "{} → {sheet, cell}", Enabled::HasComments, true, false, cmd_review_next_comment},
    {"review.showComments", "Show Comments", nullptr, "Review|Comments", "{on?: bool} (toggles the Comments pane)", Enabled::OpenWorkbook, false, false, cmd_review_show_comments},
    {"review.showAllNotes", "Show All Notes", nullptr, "Review|Notes", "{on?: bool}", Enabled::OpenWorkbook, false, false, cmd_review_show_all_notes},
    {"review.convertToComments", "Convert to Comments", nullptr, "Review|Notes", "{} (every note in the workbook) → {converted}", Enabled::OpenWorkbook, true, true, cmd_review_convert_to_comments},
};

}  // namespace

// Builds a new vector on each call from the constant table, so a new command of this module needs
// only a row above and a function to bind.
std::vector<CommandSpec> review_command_catalog() { return specs_from_rows(kReviewCatalogRows); }

}  // namespace kg::sheet
