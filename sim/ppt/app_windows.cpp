#include "sim/ppt/app_windows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "sim/ppt/text_editing.h"

namespace kg::sim::ppt {

namespace pw = platform::window;

namespace {

constexpr pw::Rect kMainRect{0, 0, 1400, 900};
constexpr pw::Rect kPaneRect{200, 150, 1400, 850};
constexpr pw::Rect kThumbnailRect{0, 150, 200, 900};
constexpr pw::Rect kCommandBarRect{0, 0, 1400, 150};
// The Quick Access Toolbar's buttons in the command bar's own pixels.
constexpr pw::Rect kUndoButton{8, 4, 32, 28}, kRedoButton{36, 4, 60, 28};

bool rect_holds(const pw::Rect& r, pw::Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool box_contains(const Shape& s, double x, double y) {
    return s.visible && x >= s.left && x <= s.left + s.width && y >= s.top && y <= s.top + s.height;
}

// A member of a group shows something at the point: a nested group through
// its own members, any other shape when it has a fill, an outline or a text.
bool member_hit(const Shape& m, double x, double y) {
    if (!box_contains(m, x, y)) return false;
    if (m.type == msoGroup)
        return std::any_of(m.items.begin(), m.items.end(), [&](const ShapePtr& i) { return member_hit(*i, x, y); });
    const bool text = m.text && m.text->text().find_first_not_of(" \t\r\n\v") != std::string::npos;
    return m.fill.visible || m.line.visible || text;
}

// As the host hits shapes: a group only where one of its members shows
// something, so a press between a chart's parts selects nothing.
bool shape_contains(const Shape& s, double x, double y) {
    if (s.type == msoGroup && !s.items.empty()) return member_hit(s, x, y);
    return box_contains(s, x, y);
}

}  // namespace

const AppWindows& open_app_windows(SimApp& app) {
    thread_local AppWindows w;
    if (app.main_window && pw::IsWindow(app.main_window)) {
        w = AppWindows{app.main_window, app.mdi_client, app.document_window, app.slide_pane, app.thumbnail_pane,
                       app.command_bar};
        return w;
    }
    pw::WindowDesc main;
    main.class_name = "PPTFrameClass";
    main.title = "PowerPoint";
    main.style = pw::WS_VISIBLE;
    main.rect = kMainRect;
    w.main = pw::CreateWindow(main);
    // PowerPoint's frame is a window of the desktop: the data sheet, another
    // process, takes it for its owner.
    (void)pw::PublishWindow(w.main);
    // The Quick Access Toolbar's Undo and Redo: as Ctrl+Z (in an edited
    // text its last run of typing) and Ctrl+Y (out of a text) are.
    SimApp* bar_app = &app;
    pw::WindowDesc bar;
    bar.class_name = "MsoCommandBar";
    bar.style = pw::WS_VISIBLE | pw::WS_CHILD;
    bar.rect = kCommandBarRect;
    bar.parent = w.main;
    bar.proc = [bar_app](pw::Hwnd, std::uint32_t msg, pw::WParam, pw::LParam l) -> pw::LResult {
        if (msg == pw::WM_SETCURSOR) {
            pw::SetCursor(pw::IDC_ARROW);
            return 1;
        }
        if (msg != pw::WM_LBUTTONUP) return 0;
        const pw::Point c = pw::UnpackPoint(l);
        const PresentationPtr p = bar_app->active_presentation();
        if (rect_holds(kUndoButton, c) && bar_app->can_undo()) {
            user_undo(*bar_app, p.get());
        } else if (rect_holds(kRedoButton, c) && user_redo_allowed(p.get())) {
            bar_app->redo();
        }
        return 0;
    };
    w.command_bar = pw::CreateWindow(bar);
    pw::WindowDesc mdi;
    mdi.class_name = "MDIClient";
    mdi.style = pw::WS_VISIBLE | pw::WS_CHILD;
    mdi.rect = {0, 150, 1400, 900};
    mdi.parent = w.main;
    w.mdi_client = pw::CreateWindow(mdi);
    pw::WindowDesc doc = mdi;
    doc.class_name = "mdiClass";
    doc.parent = w.mdi_client;
    w.document = pw::CreateWindow(doc);
    pw::WindowDesc pane;
    pane.class_name = "paneClassDC";
    pane.style = pw::WS_VISIBLE | pw::WS_CHILD;
    pane.rect = kPaneRect;
    pane.parent = w.document;
    // The user's press on the slide selects what lies under it.
    SimApp* a = &app;
    // Alt pressed with no other key since (1), or so released (2): the
    // Quick Access Toolbar's key tips are shown.
    auto alt_tap = std::make_shared<int>(0);
    pane.proc = [a, alt_tap](pw::Hwnd, std::uint32_t msg, pw::WParam w, pw::LParam l) -> pw::LResult {
        if (msg == pw::WM_SETCURSOR) {
            // The host's cursor: its move cursor over a shape (a group
            // anywhere in its box), the arrow on bare slide.
            const pw::Point at = pw::GetCursorPos();
            const ViewMapping m = view_mapping(*a);
            const double x = (at.x - m.origin_x) / m.scale_x, y = (at.y - m.origin_y) / m.scale_y;
            const PresentationPtr p = a->active_presentation();
            bool over = false;
            if (p && p->view_slide >= 1 && std::size_t(p->view_slide) <= p->slides.size())
                for (const ShapePtr& s : p->slides[std::size_t(p->view_slide - 1)]->shapes) over = over || box_contains(*s, x, y);
            pw::SetCursor(over ? pw::IDC_SIZEALL : pw::IDC_ARROW);
            return 1;
        }
        const PresentationPtr p = a->active_presentation();
        if (!p) return 0;
        // Ctrl+Z and Alt+Backspace are the host's Undo (Ctrl+Y and F4 its
        // Redo): in a text the user edits it takes the
        // typing back and the edit goes on, and where the last entry is no
        // typing in that text it goes back to that entry as out of a text;
        // other keys and typed characters go into that text; out of a text,
        // Ctrl+C, X, V and D copy, cut, paste and duplicate shapes.
        if (msg == pw::WM_KEYUP && w == pw::VK_MENU) *alt_tap = *alt_tap == 1 ? 2 : 0;
        if (msg == pw::WM_KEYDOWN && w == pw::VK_MENU && *alt_tap != 1) *alt_tap = 1;
        if (msg == pw::WM_KEYDOWN) {
            const bool ctrl = pw::GetKeyState(pw::VK_CONTROL), shift = pw::GetKeyState(pw::VK_SHIFT);
            const bool alt = pw::GetKeyState(pw::VK_MENU);
            constexpr pw::WParam kBackspace = 0x08, kF4 = 0x73;
            // The Quick Access Toolbar's buttons by the keyboard, by their
            // places (1 Undo, 2 Redo): the digit with Alt alone held, or
            // after Alt was tapped alone; carried out as its buttons do.
            const bool key_tips = w != pw::VK_MENU && !ctrl && !shift && (alt || std::exchange(*alt_tap, 0) == 2);
            if (w != pw::VK_MENU) *alt_tap = 0;
            if (key_tips && (w == '1' || w == '2')) {
                if (w == '1' && a->can_undo()) {
                    user_undo(*a, p.get());
                } else if (w == '2' && user_redo_allowed(p.get())) {
                    a->redo();
                }
                return 0;
            }
            if ((w == 'Z' && ctrl && !shift && !alt) || (w == kBackspace && alt && !ctrl && !shift)) {
                user_undo(*a, p.get());
                return 0;
            }
            // Ctrl+Y and F4 out of a text are the host's Redo.
            if (((w == 'Y' && ctrl && !shift && !alt) || (w == kF4 && !ctrl && !shift && !alt)) &&
                user_redo_allowed(p.get())) {
                a->redo();
                return 0;
            }
            if (text_editing_key(*a, *p, std::uint32_t(w), ctrl, shift)) return 0;
            if (live_text_editing(*p) || !ctrl || pw::GetKeyState(pw::VK_MENU)) return 1;
            if (!a->user_clipboard_key(*p, std::uint32_t(w))) return 1;
            if (w != 'C') pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, a->slide_pane, 0);
            return 0;
        }
        if (msg == pw::WM_CHAR) return text_editing_char(*a, *p, char32_t(w)) ? 0 : 1;
        if (msg != pw::WM_LBUTTONDOWN && msg != pw::WM_LBUTTONDBLCLK) return 0;
        const pw::Point c = pw::UnpackPoint(l);
        const ViewMapping m = view_mapping(*a);
        const pw::Rect at = pw::GetWindowRect(a->slide_pane).value_or(kPaneRect);
        const double x = (at.left + c.x - m.origin_x) / m.scale_x;
        const double y = (at.top + c.y - m.origin_y) / m.scale_y;
        // A double-click on a shape's text (a group's member too) edits it,
        // the caret under the press; so does a plain press on the text of a
        // shape that is selected already (a member of a selected group too);
        // a press inside the edited text moves the caret there.
        const std::optional<TextHit> text = text_at(*a, x, y);
        const TextEditing* editing = live_text_editing(*p);
        if (text && (msg == pw::WM_LBUTTONDBLCLK || (editing && editing->shape == text->shape) ||
                     text_shape_selected(*p, text->shape))) {
            begin_text_editing(*a, *p, text->shape, text->position, text->position);
            return 0;
        }
        if (msg != pw::WM_LBUTTONDOWN) return 0;
        ShapePtr hit = shape_at(*a, x, y);
        a->user_select(*p, hit ? std::vector<ShapePtr>{hit} : std::vector<ShapePtr>{});
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, a->slide_pane, 0);
        return 0;
    };
    w.pane = pw::CreateWindow(pane);
    // The slide thumbnails: a pane of the same class, created after the
    // slide pane, which the add-in must tell apart by what it shows.
    pw::WindowDesc thumbnails;
    thumbnails.class_name = "paneClassDC";
    thumbnails.style = pw::WS_VISIBLE | pw::WS_CHILD;
    thumbnails.rect = kThumbnailRect;
    thumbnails.parent = w.document;
    w.thumbnails = pw::CreateWindow(thumbnails);
    pw::SetForegroundWindow(w.main);
    pw::SetFocus(w.pane);
    app.main_window = w.main;
    app.mdi_client = w.mdi_client;
    app.document_window = w.document;
    app.slide_pane = w.pane;
    app.thumbnail_pane = w.thumbnails;
    app.command_bar = w.command_bar;
    return w;
}

pw::Point quick_access_button_point(QuickAccessButton button) {
    const pw::Rect& r = button == QuickAccessButton::undo ? kUndoButton : kRedoButton;
    return {kCommandBarRect.left + (r.left + r.right) / 2, kCommandBarRect.top + (r.top + r.bottom) / 2};
}

void close_app_windows(SimApp& app) {
    if (app.other_program_window) pw::DestroyWindow(app.other_program_window);
    app.other_program_window = 0;
    if (app.main_window) pw::DestroyWindow(app.main_window);
    app.main_window = app.mdi_client = app.document_window = app.slide_pane = app.thumbnail_pane = app.command_bar = 0;
}

SimApp::~SimApp() { close_app_windows(*this); }

void switch_to_other_program(SimApp& app) {
    if (!app.other_program_window || !pw::IsWindow(app.other_program_window)) {
        pw::WindowDesc other;
        other.class_name = "OtherProgramFrame";
        other.title = "Another program";
        other.style = pw::WS_VISIBLE;
        other.rect = {100, 100, 900, 700};
        other.process_id = pw::GetCurrentProcessId() + 1;
        app.other_program_window = pw::CreateWindow(other);
    }
    pw::SetForegroundWindow(app.other_program_window);
    app.fire_window_event(2010, app.active_presentation());
}

void switch_to_host(SimApp& app) {
    if (app.main_window) pw::SetForegroundWindow(app.main_window);
    app.fire_window_event(2009, app.active_presentation());
}

void set_host_minimized(SimApp& app, bool minimized) {
    const pw::Hwnd main = open_app_windows(app).main;
    const std::uint32_t style = pw::GetStyle(main);
    pw::SetStyle(main, minimized ? style | pw::WS_MINIMIZE : style & ~pw::WS_MINIMIZE);
    if (minimized) switch_to_other_program(app);
    else switch_to_host(app);
}

ViewMapping view_mapping(const SimApp& app) {
    const PresentationPtr p = app.active_presentation();
    const pw::Rect pane = app.slide_pane ? pw::GetWindowRect(app.slide_pane).value_or(kPaneRect) : kPaneRect;
    const double dpi = app.slide_pane ? pw::GetDpiForWindow(app.slide_pane) : 96;
    const double scale = app.view_zoom / 100.0 * dpi / 72.0;
    const double w = p ? p->slide_width : 960, h = p ? p->slide_height : 540;
    return ViewMapping{pane.left + (double(pane.right - pane.left) - w * scale) / 2 - app.view_scroll_x,
                       pane.top + (double(pane.bottom - pane.top) - h * scale) / 2 - app.view_scroll_y, scale, scale};
}

pw::Point slide_to_screen(const SimApp& app, double x_pt, double y_pt) {
    const ViewMapping m = view_mapping(app);
    return pw::Point{std::int32_t(std::floor(m.origin_x + x_pt * m.scale_x)),
                     std::int32_t(std::floor(m.origin_y + y_pt * m.scale_y))};
}

ShapePtr shape_at(const SimApp& app, double x_pt, double y_pt) {
    const PresentationPtr p = app.active_presentation();
    if (!p || p->view_slide < 1 || std::size_t(p->view_slide) > p->slides.size()) return nullptr;
    const auto& shapes = p->slides[std::size_t(p->view_slide - 1)]->shapes;
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        if (shape_contains(**it, x_pt, y_pt)) return *it;
    return nullptr;
}

}  // namespace kg::sim::ppt
