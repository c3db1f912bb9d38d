/*
 * Holds the state of an in-place chart text edit in one cell per thread and compares a shape's
 * text with the text stored for it. While an edit runs, its chart is marked, rewritten charts are
 * noted once each, and taking a note consumes it. Notices rely on times passed in by the caller,
 * which must all come from the same clock. The comparisons and the caret mapping leave the cell
 * alone and work on the edit text made from stored markup, the same form that is written when a
 * text is put back.
 */
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/utf8.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/plan/plan_entries.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/slide_interfaces.h"

namespace kg::addin {

namespace {

constexpr double kEditNoticeMs = 6000;
constexpr std::size_t kStoredEditsKept = 8;

struct EditJournalNotice {
    std::string chart_ref, message;
    double expires_ms = 0;
};

struct EditJournalCell {
    std::optional<std::string> editing;
    std::vector<std::string> changed;
    std::optional<EditJournalNotice> notice;
    std::vector<std::pair<std::string, std::string>> stored;
    std::uint64_t ended = 0;
    Json last;
};

// Each thread gets its own cell, so no lock is needed, but a call from another thread sees none of
// this state.
EditJournalCell& edit_journal_cell() {
    thread_local EditJournalCell cell;
    return cell;
}

bool edit_journal_blank(char16_t u) { return u == 0x09 || u == 0x0A || u == 0x0B || u == 0x0D || u == 0x20 || u == 0xA0; }

}  // namespace

std::string normalize_line_breaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping the CR of a CR LF pair leaves its LF to become the single CR, so "a\r\nb\n"
        // ends as "a\rb" once the trailing break is removed.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' || text[i] == '\v' ? '\r' : text[i];
    }
    while (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
}

TextEditStartRecord text_edit_start_record(std::string_view first, std::string_view second, std::uint64_t value) {
    return TextEditStartRecord{2, std::string(first), std::string(second), value, 0};
}

void set_editing_chart(std::optional<std::string> chart_ref) { edit_journal_cell().editing = std::move(chart_ref); }

bool is_editing_chart(std::string_view chart_ref, bool storing) {
    const auto& editing = edit_journal_cell().editing;
    return !storing && editing && *editing == chart_ref;
}

void note_chart_changed(std::string_view chart_ref) {
    auto& changed = edit_journal_cell().changed;
    if (std::find(changed.begin(), changed.end(), chart_ref) == changed.end()) changed.emplace_back(chart_ref);
}

bool take_chart_changed(std::string_view chart_ref) {
    auto& changed = edit_journal_cell().changed;
    if (std::find(changed.begin(), changed.end(), chart_ref) == changed.end()) return false;
    plan::remove_equal_strings(changed, chart_ref);
    return true;
}

void show_notice(std::string_view chart_ref, std::string_view message, double now_ms) {
    // The new notice replaces the one held, even when that belongs to another chart and has not
    // expired.
    edit_journal_cell().notice = EditJournalNotice{std::string(chart_ref), std::string(message), now_ms + kEditNoticeMs};
}

void show_text_put_back_notice(std::string_view chart_ref, double now_ms) {
    show_notice(chart_ref, kTextPutBackNotice, now_ms);
}

std::string text_checkpoint_notice(bool closing, bool too_large, bool read, bool on_clipboard) {
    const std::string before = closing ? "closing" : "saving";
    // The size case is tested first, so read has no effect on the wording when too_large is set.
    std::string out =
        too_large ? "The text would make the chart larger than 1 MiB; it was not stored in the chart before " + before
        : read    ? "The text you typed could not be stored in the chart before " + before
                  : "The text you typed could not be read before " + before + "; it was not stored in the chart";
    if (on_clipboard) out += "; what you typed is on the clipboard";
    return out;
}

std::optional<std::string> notice_for(std::string_view chart_ref, double now_ms) {
    auto& notice = edit_journal_cell().notice;
    if (!notice) return std::nullopt;
    // The negated test also ends the notice at the exact deadline or on a NaN time: one shown at
    // 1000 is gone at 7000. It runs before the chart is compared, so a query for another chart
    // clears an expired notice too.
    if (!(now_ms < notice->expires_ms)) {
        notice.reset();
        return std::nullopt;
    }
    if (notice->chart_ref != chart_ref) return std::nullopt;
    return notice->message;
}

std::optional<double> notice_deadline_ms() {
    // The clock is not consulted, so the deadline may already have passed if notice_for has not
    // been called since.
    const auto& notice = edit_journal_cell().notice;
    return notice ? std::optional(notice->expires_ms) : std::nullopt;
}

void rename_notice_chart(std::string_view old_ref, std::string_view new_ref) {
    auto& notice = edit_journal_cell().notice;
    if (notice && notice->chart_ref == old_ref) notice->chart_ref = std::string(new_ref);
}

void remember_stored_edit(std::string_view chart_ref, std::string_view target) {
    auto& stored = edit_journal_cell().stored;
    plan::remove_string_pair(stored, chart_ref, target);  // the pair moves to the end
    stored.emplace_back(std::string(chart_ref), std::string(target));
    while (stored.size() > kStoredEditsKept) stored.erase(stored.begin());
}

std::vector<std::string> stored_edit_targets(std::string_view chart_ref) {
    return menu::texts_recorded_under(edit_journal_cell().stored, chart_ref);
}

void record_edit_outcome(std::string_view outcome, std::string_view chart_ref, std::string_view target) {
    EditJournalCell& cell = edit_journal_cell();
    cell.ended += 1;
    cell.last = Json{{"outcome", std::string(outcome)}, {"chart_ref", std::string(chart_ref)}, {"key", std::string(target)}};
}

Json edit_journal_snapshot() {
    const EditJournalCell& cell = edit_journal_cell();
    return Json{{"ended", cell.ended}, {"last", cell.last}};
}

void reset_edit_journal() { edit_journal_cell() = EditJournalCell{}; }

bool shape_needs_full_text(std::string_view shape_text, std::string_view stored_markup) {
    if (chart::shows_cut_text(shape_text, stored_markup)) return true;
    if (!chart::same_words(shape_text, stored_markup)) return false;  // the user changed the words
    // Both sides are normalized, so a different encoding of the same break, or extra breaks at the
    // end, does not cause a write.
    return normalize_line_breaks(shape_text) !=
           normalize_line_breaks(chart::chart_markup_to_edit_text(stored_markup));
}

std::size_t map_caret_to_stored(std::string_view shape_text, std::string_view stored_markup, std::size_t caret) {
    const std::u16string shape = utf8_to_utf16(shape_text);
    const std::u16string stored = utf8_to_utf16(chart::chart_markup_to_edit_text(stored_markup));
    // A caret beyond the shape's text counts as being at its end.
    const std::size_t limit = std::min(caret, shape.size());
    if (limit == 0) return 0;
    std::size_t i = 0, j = 0;
    // Walks both texts in step until the shape's caret is reached; a blank present on one side
    // alone advances that side alone. With "ab cd" in the shape, "ab  cd" as the stored edit text
    // and caret 4, the extra blank is skipped and the result is 5.
    while (j < limit && i < stored.size()) {
        const char16_t s = stored[i], t = shape[j];
        if (s == t) {
            ++i, ++j;
        } else if (edit_journal_blank(t)) {
            if (edit_journal_blank(s)) ++i;
            ++j;
        } else if (t == u'\u2026') {
            return stored.size();
        } else if (edit_journal_blank(s)) {
            ++i;
        } else {
            // The words differ from here on, so the caret stays at the last place that still
            // matched.
            break;
        }
    }
    return i;
}

bool put_back_stored_text(SlideActions& host, const std::string& chart_ref, std::string_view target) {
    Result<Json> document = host.slide_chart_document(chart_ref);
    if (!document.ok()) return false;
    // Nothing is written until both the document and the target's markup are at hand, so a failure
    // up to here leaves the shape's present text in place.
    const std::optional<std::string> markup = chart::editable_text_value(document.value(), target);
    if (!markup) return false;
    return host.write_element_text(chart_ref, target, chart::chart_markup_to_edit_text(*markup), true).ok();
}

}  // namespace kg::addin
