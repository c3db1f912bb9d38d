/*
 * Opens a desktop window through SDL and runs an application's frames in it, while a headless
 * window does the painting. In each frame SDL's queued events become toolkit events, the headless
 * window runs the application on them, the output's commands go back to SDL, and the picture is
 * uploaded and shown if it changed or is due again. Three scales meet here: SDL's window units,
 * drawable pixels and the application's points. update_size sets the ratios between them, so it
 * must run after a size change and before coordinates are converted. The push functions at the end
 * queue synthetic SDL events that take the same path as real input.
 */
#include "toolkit/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kg::toolkit {
namespace {

// SDL_GetError gives the last message SDL recorded on this thread, so call this right after the
// failing call, before another SDL call can replace it. In open the message is also read before
// the half-built window is destroyed.
Error sdl_error(const std::string& what) { return Error{"sdl_failed", what + ": " + SDL_GetError()}; }

// SDL's video subsystem, started by the first window and stopped after the last.
std::mutex g_video_mutex;
// Guarded by g_video_mutex. Each successful start_video must be matched by one stop_video, or the
// subsystem stops under a living window or never stops.
int g_video_users = 0;

// The icon as SDL takes it: straight (not premultiplied) ARGB pixels.
bool set_icon(SDL_Window* window, const Image& image) {
    // SDL_CreateRGBSurfaceWithFormatFrom does not copy the pixels it is given, so this buffer must
    // outlive the surface. The image must hold width times height pixels in rows without padding,
    // since the pitch passed below is width * 4.
    std::vector<std::uint32_t> straight(image.pixels.size());
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const Color c = PremultipliedColor::from_argb32(image.pixels[i]).straight();
        // The added 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 =
        // 128. The clamp keeps a channel slightly over 1 from spilling into the neighbouring byte
        // when it is shifted.
        const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        straight[i] = byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;  // a window without its icon is still a window
    SDL_SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go now, and it goes before the pixel
    // buffer it points into.
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace

// Both variables are set because the driver is not known yet. Call it before the first window
// opens, since SDL looks at them when its video starts. The last argument overwrites a value
// already in the environment, while an empty id leaves the environment as it is.
void sdl_set_application_id(const std::string& id) {
    if (id.empty()) return;
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 1);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 1);
}

// The override priority wins over a driver named in the environment. The driver is chosen when the
// video subsystem starts, so this works only before the first window is opened.
void sdl_use_dummy_video_driver() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }

// Reads back from the environment rather than from a stored copy, so an id set outside the program
// is found too. A variable that is set but empty counts as unset, and with neither set the result
// is empty.
std::string sdl_application_id() {
    // Wayland's first, as SDL reads them.
    for (const char* name : {"SDL_VIDEO_WAYLAND_WMCLASS", "SDL_VIDEO_X11_WMCLASS"})
        if (const char* id = SDL_getenv(name); id && *id) return id;
    return {};
}

namespace {

// The count rises only after SDL has started, so a failed start leaves nothing to undo and the
// next window tries again. The lock is held across the start, so a second thread cannot count
// itself in before the subsystem is up.
bool start_video() {
    std::lock_guard lock(g_video_mutex);
    if (g_video_users == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    ++g_video_users;
    return true;
}

// Call only after a start_video that returned true. ~Sdl ensures this through its video flag.
void stop_video() {
    std::lock_guard lock(g_video_mutex);
    if (--g_video_users == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Maps by the character a key gives in the current layout, unlike physical_key_of. Letters, digits
// and function keys are found by their offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12
// consecutive: SDLK_d is SDLK_a + 3 and becomes Key::A + 3. Keys with no counterpart give nullopt,
// and translate then sends no key event.
std::optional<Key> key_of(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LSHIFT: return Key::ShiftLeft;
        case SDLK_RSHIFT: return Key::ShiftRight;
        case SDLK_LCTRL: return Key::ControlLeft;
        case SDLK_RCTRL: return Key::ControlRight;
        case SDLK_LALT: return Key::AltLeft;
        case SDLK_RALT: return Key::AltRight;
        case SDLK_LGUI: return Key::SuperLeft;
        case SDLK_RGUI: return Key::SuperRight;
        case SDLK_DOWN: return Key::ArrowDown;
        case SDLK_LEFT: return Key::ArrowLeft;
        case SDLK_RIGHT: return Key::ArrowRight;
        case SDLK_UP: return Key::ArrowUp;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        // The keypad's Enter, minus and plus share a Key with the main block, so the application
        // cannot tell them apart. keycode_of turns Key::Enter back into SDLK_RETURN.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_COPY: return Key::Copy;
        case SDLK_CUT: return Key::Cut;
        case SDLK_PASTE: return Key::Paste;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return Key::Minus;
        case SDLK_PLUS:
        case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SEMICOLON: return Key::Semicolon;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKSLASH: return Key::Backslash;
        case SDLK_QUOTE: return Key::Quote;
        case SDLK_BACKQUOTE: return Key::Backtick;
        case SDLK_LEFTBRACKET: return Key::OpenBracket;
        case SDLK_RIGHTBRACKET: return Key::CloseBracket;
        default: return std::nullopt;
    }
}

// The key at a place of a US layout is the key its scancode's US keycode names.
std::optional<Key> physical_key_of(SDL_Scancode s) {
    // Scancodes name places, not characters: on a French layout the key at the US place of Q types
    // an A, so key_of gives A while this gives Q.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL numbers the digit scancodes from 1 to 9 and puts 0 after them, so the range starts at
    // Num1 and 0 is handled by itself. One range starting at 0, as in key_of, would not fit.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return Key::Num0;
    return key_of(SDL_GetKeyFromScancode(s));
}

// Left and right modifier keys count alike, since the KMOD masks cover both sides. The command
// modifier mirrors Ctrl, so shortcuts written for command answer to Ctrl here.
Modifiers modifiers_of(Uint16 mod) {
    Modifiers m;
    m.alt = (mod & KMOD_ALT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.command = m.ctrl;
    return m;
}

std::optional<PointerButton> button_of(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return PointerButton::Primary;
        case SDL_BUTTON_RIGHT: return PointerButton::Secondary;
        case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
        case SDL_BUTTON_X1: return PointerButton::Extra1;
        case SDL_BUTTON_X2: return PointerButton::Extra2;
        default: return std::nullopt;
    }
}

// Icons that SDL has no shape for borrow the nearest one, such as the four-way arrow for Grab and
// Grabbing. The switch has no default label, so a compiler can warn when CursorIcon gains a value;
// until then such a value shows the arrow.
SDL_SystemCursor system_cursor_of(CursorIcon icon) {
    switch (icon) {
        case CursorIcon::PointingHand: return SDL_SYSTEM_CURSOR_HAND;
        case CursorIcon::Text: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorIcon::Crosshair:
        case CursorIcon::Cell: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorIcon::Move:
        case CursorIcon::Grab:
        case CursorIcon::Grabbing: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorIcon::NotAllowed: return SDL_SYSTEM_CURSOR_NO;
        case CursorIcon::ResizeHorizontal: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorIcon::ResizeVertical: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorIcon::ResizeNwSe: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorIcon::ResizeNeSw: return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorIcon::Default: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

// Translates the toolkit's answer for a borderless window into what the window system acts on. A
// value outside the listed ones counts as client area, so the press reaches the application.
SDL_HitTestResult sdl_hit_of(FrameHit hit) {
    switch (hit) {
        case FrameHit::Client: return SDL_HITTEST_NORMAL;
        case FrameHit::Drag: return SDL_HITTEST_DRAGGABLE;
        case FrameHit::ResizeTopLeft: return SDL_HITTEST_RESIZE_TOPLEFT;
        case FrameHit::ResizeTop: return SDL_HITTEST_RESIZE_TOP;
        case FrameHit::ResizeTopRight: return SDL_HITTEST_RESIZE_TOPRIGHT;
        case FrameHit::ResizeRight: return SDL_HITTEST_RESIZE_RIGHT;
        case FrameHit::ResizeBottomRight: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        case FrameHit::ResizeBottom: return SDL_HITTEST_RESIZE_BOTTOM;
        case FrameHit::ResizeBottomLeft: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
        case FrameHit::ResizeLeft: return SDL_HITTEST_RESIZE_LEFT;
    }
    return SDL_HITTEST_NORMAL;
}

// The clamp comes before the cast because casting a double that does not fit an int is undefined.
// Halves round away from zero: 2.5 gives 3. With limits of -32768 and 32767, 1e12 gives 32767, but
// NaN and both infinities give lo, so callers for whom lo would be a bad answer must check first.
int to_int(double v, int lo, int hi) {
    if (!std::isfinite(v)) return lo;
    return static_cast<int>(std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

// Owns the SDL objects of one window. A null member was never made, so the destructor can clean up
// after an open that stopped halfway.
struct SdlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    // Made on first use by apply, indexed by SDL_SystemCursor, and kept until the window closes,
    // since a cursor must live while it is shown.
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};
    SDL_SystemCursor shown_cursor = SDL_SYSTEM_CURSOR_ARROW;
    std::optional<Rect> text_cursor;  // the caret last given to the input method
    // True once this window holds a count in g_video_users, which the destructor then gives back.
    bool video = false;

    // The order matters: a texture belongs to its renderer and a renderer to its window, so each
    // goes before its owner. The video subsystem goes last, as all the others depend on it.
    ~Sdl() {
        for (SDL_Cursor* c : cursors)
            if (c) SDL_FreeCursor(c);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) stop_video();
    }
};

// options is moved into options_, so title_ reads options_.title, which relies on options_ being
// declared before title_. No SDL call is made here: the window itself comes from open, which can
// report a failure.
SdlWindow::SdlWindow(std::shared_ptr<FontSet> fonts, const platform::Clock& clock, SdlWindowOptions options)
    // The frame's pixels are presented where the renderer keeps them: a copy
    // of each frame (a few MB for a large window) is made only on request.
    : headless_(std::move(fonts), clock, {options.width, options.height, 1, options.clear, false}),
      clock_(clock),
      options_(std::move(options)),
      sdl_(std::make_unique<Sdl>()),
      title_(options_.title) {}

// Defaulted here rather than in the header because destroying sdl_ needs the complete Sdl type.
SdlWindow::~SdlWindow() = default;

// Builds the window in steps and returns the first error that leaves it unusable; the unique_ptr
// then destroys whatever was made so far. A missing icon or hit test does not stop it.
Result<std::unique_ptr<SdlWindow>> SdlWindow::open(std::shared_ptr<FontSet> fonts, const platform::Clock& clock,
                                                   SdlWindowOptions options) {
    const FrameSize fitted = fit_frame_size(options.width, options.height);
    options.width = fitted.width;
    options.height = fitted.height;
    // The object stays at one heap address when the pointer is returned. The hit test and the
    // clipboard functions below keep that address, so the window must not be moved or copied to
    // another place.
    std::unique_ptr<SdlWindow> w(new SdlWindow(std::move(fonts), clock, options));
    Sdl& s = *w->sdl_;
    if (!start_video()) return sdl_error("cannot start SDL's video");
    // Set at once, so that an error return further down gives back the count just taken.
    s.video = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.skip_taskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (options.borderless) flags |= SDL_WINDOW_BORDERLESS;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                options.height, flags);
    if (!s.window) return sdl_error("cannot open a window");
    if (options.min_width > 0 && options.min_height > 0)
        SDL_SetWindowMinimumSize(s.window, options.min_width, options.min_height);
    // SDL then queues each dropped file as an event, which translate gathers in dropped_.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // The window system asks on each press whether it drags or resizes the
    // window (SDL calls back on the thread that takes the events: this one).
    if (options.borderless)
        w->hit_test_installed_ = SDL_SetWindowHitTest(
                                     s.window,
                                     [](SDL_Window*, const SDL_Point* area, void* data) {
                                         auto* self = static_cast<SdlWindow*>(data);
                                         // SDL gives the place in window units while frame_hit
                                         // wants points. The factor is worked out on every call,
                                         // as the scale and the zoom can change while the window
                                         // is open.
                                         const double f = self->pixels_per_unit_ / self->ctx().pixels_per_point();
                                         return sdl_hit_of(self->frame_hit({area->x * f, area->y * f}));
                                     },
                                     w.get()) == 0;
    // Where the window system cannot ask, the window keeps its frame: a
    // window nobody can move or resize is worse than two title bars.
    if (options.borderless && !w->hit_test_installed_) SDL_SetWindowBordered(s.window, SDL_TRUE);
    // icon_size_ is set only if SDL took the icon, so it stays unset for an empty image or a
    // failed surface.
    if (options.icon && options.icon->width > 0 && options.icon->height > 0 && set_icon(s.window, *options.icon))
        w->icon_size_ = Size{double(options.icon->width), double(options.icon->height)};
    // Index -1 lets SDL pick the first driver that works. If none does, the software renderer is
    // asked for by name before giving up.
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) return sdl_error("cannot make a renderer");
    // Without this SDL may send key events but no SDL_TEXTINPUT, and typed text would not arrive.
    SDL_StartTextInput();
    // Must follow the renderer, whose output size it reads, and precede the texture, which takes
    // the headless window's new size.
    w->update_size();
    // The first frame's texture and picture are made now, while the
    // program may still be getting ready to paint (nothing is shown).
    (void)w->ensure_texture(w->headless_.width(), w->headless_.height());
    w->headless_.prepare_frame_image();
    // SDL's clipboard carries plain text only, so the HTML form is kept in this window beside the
    // text it belongs to. It can be pasted within this window but does not reach other programs.
    w->ctx().set_clipboard(ClipboardHost{
        [raw = w.get()](const std::string& text, const std::string& html) {
            SDL_SetClipboardText(text.c_str());
            raw->html_ = html;
            raw->html_text_ = text;
        },
        []() -> std::optional<std::string> {
            if (!SDL_HasClipboardText()) return std::nullopt;
            char* text = SDL_GetClipboardText();
            if (!text) return std::nullopt;
            // SDL hands over the string, so it is copied and freed. An empty string is reported as
            // no text, because SDL also returns one on failure.
            std::string out(text);
            SDL_free(text);
            if (out.empty()) return std::nullopt;
            return out;
        },
        [raw = w.get()]() -> std::optional<std::string> {
            // The HTML form holds only while the clipboard still has the text it went with.
            if (raw->html_.empty()) return std::nullopt;
            char* text = SDL_GetClipboardText();
            // If another program has copied something since, the texts differ and the stored HTML
            // is withheld. Copying the very same text elsewhere leaves it valid.
            const bool same = text && raw->html_text_ == text;
            if (text) SDL_free(text);
            if (!same) return std::nullopt;
            return raw->html_;
        }});
    return w;
}

std::uint32_t SdlWindow::sdl_window_id() const { return SDL_GetWindowID(sdl_->window); }

// SDL reports the place of the inner area, so the left and top borders are taken off: an inner x
// of 108 with a border of 8 gives 100. If the borders are unknown they count as 0 and the inner
// place is returned.
Point SdlWindow::outer_position() const {
    int x = 0, y = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(sdl_->window, &x, &y);
    SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right);
    const double f = pixels_per_unit_ / ppp_;
    return {(x - left) * f, (y - top) * f};
}

// Adds the borders on both sides: an inner width of 800 with 8 on each side gives 816. update_size
// leaves pixels_per_unit_ and ppp_ equal, so the factor is then 1.
Size SdlWindow::outer_size() const {
    int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right);
    const double f = pixels_per_unit_ / ppp_;
    return {(w + left + right) * f, (h + top + bottom) * f};
}

// Called by the hit test on a press. window_frame_ is filled by apply, so until a borderless
// window has run a frame that describes one, the whole window is client area. A maximized window
// gives no resize edges, whatever the options say.
FrameHit SdlWindow::frame_hit(Point at) const {
    if (!window_frame_) return FrameHit::Client;
    const bool resizable = options_.resizable && !(SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_MAXIMIZED);
    return window_frame_hit(*window_frame_, inner_size(), at, resizable);
}

bool SdlWindow::visible() const { return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_SHOWN) != 0; }

// The lower bound on ppp_ keeps the division finite.
Size SdlWindow::inner_size() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    const double points_per_unit = pixels_per_unit_ / std::max(ppp_, 1e-9);
    return {w * points_per_unit, h * points_per_unit};
}

// Takes and returns window units, each side at least 1. The request is cut to the display's usable
// area first and then to what fit_frame_size allows in pixels.
std::pair<int, int> SdlWindow::allowed_size(double width, double height) const {
    // A window shown on a display stays within its usable area; under the
    // dummy and offscreen drivers there is no display to fill, only the
    // frame the painter can hold.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool on_display = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    SDL_Rect area{};
    // The display index is negative when SDL cannot tell, and the first display is used then. If
    // the area cannot be read the request is not cut here.
    if (on_display && SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl_->window)), &area) == 0 &&
        area.w > 0 && area.h > 0) {
        if (std::isfinite(width)) width = std::min(width, static_cast<double>(area.w));
        if (std::isfinite(height)) height = std::min(height, static_cast<double>(area.h));
    }
    // The frame is painted at the window's pixel density.
    const double ppu = std::max(pixels_per_unit_, 1e-9);
    const FrameSize fitted = fit_frame_size(width * ppu, height * ppu);
    // Rounded down so that the window's pixels do not exceed the fitted frame: 1201 pixels at 1.5
    // per unit are 800.67 units, and 800 is returned.
    return {std::max(1, static_cast<int>(std::floor(fitted.width / ppu))),
            std::max(1, static_cast<int>(std::floor(fitted.height / ppu)))};
}

// Takes the window's size anew and passes it to the headless window. On a dense display 800 units
// over 1600 output pixels give pixels_per_unit_ = 2, which is also the scale unless the options
// name one.
void SdlWindow::update_size() {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    // If the renderer cannot tell its size, one pixel per unit is assumed.
    if (SDL_GetRendererOutputSize(sdl_->renderer, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    ww = std::max(ww, 1);
    pixels_per_unit_ = std::max(1, pw) / static_cast<double>(ww);
    ppp_ = options_.pixels_per_point.value_or(pixels_per_unit_);
    // With a scale of its own the window's pixels are its points times that scale.
    if (options_.pixels_per_point) {
        // With a scale of 1.5, 800 units ask for a frame 1200 pixels wide whatever the display's
        // density, and present stretches it to the window. pixels_per_unit_ follows the scale, so
        // pointer places still match the painted frame.
        const FrameSize fitted = fit_frame_size(ww * ppp_, std::max(wh, 1) * ppp_);
        pw = fitted.width;
        ph = fitted.height;
        pixels_per_unit_ = ppp_;
    }
    headless_.resize(pw, ph, ppp_);
}

// Turns one SDL event into zero, one or two toolkit events. What is not input leaves by other
// ways: close and resized are only ever set to true, so they gather over a frame's events, dropped
// files go to dropped_, and a lost picture sets present_due_.
std::vector<Event> SdlWindow::translate(const SDL_Event& e, bool& close, bool& resized) {
    std::vector<Event> out;
    // SDL's window coordinates to points: to drawable pixels, then over the
    // pixels per point (the display's scale and the zoom).
    const double f = pixels_per_unit_ / ctx().pixels_per_point();
    const auto at = [f](int x, int y) { return Point{x * f, y * f}; };
    switch (e.type) {
        case SDL_QUIT: close = true; break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                // The path is copied and the original freed, since SDL leaves a dropped file's
                // string to the receiver.
                dropped_.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: close = true; break;
                // Only noted here: run_frame updates the size once after the queue is read,
                // however many size events a drag of the edge produced.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED: resized = true; break;
                // The window system lost what was shown (uncovered, shown
                // again, restored): the last picture goes up again.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: present_due_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(FocusEvent{true}); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(FocusEvent{false}); break;
                case SDL_WINDOWEVENT_LEAVE: out.push_back(PointerGone{}); break;
                default: break;
            }
            break;
        // The mouse events SDL makes from touches are left out: the
        // fingers' own events drive the pointer (and the touch gestures).
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) out.push_back(PointerMoved{at(e.motion.x, e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come in 0..1 of the window.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(sdl_->window, &ww, &wh);
            // A place outside the window, as a finger sliding off may give, is held at the edge,
            // and a non-finite one becomes 0. At 0.5 across 800 units with f = 0.8 the finger is
            // at 320 points.
            const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) : 0.0; };
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Down
                                     : e.type == SDL_FINGERUP ? TouchPhase::Up
                                                              : TouchPhase::Move;
            out.push_back(TouchEvent{static_cast<std::uint64_t>(e.tfinger.fingerId), phase,
                                     {unit(e.tfinger.x) * ww * f, unit(e.tfinger.y) * wh * f}});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (auto b = button_of(e.button.button)) {
                const Point p = at(e.button.x, e.button.y);
                // The move goes first, so the pointer is already at the place of the press even
                // when no motion event came before it.
                out.push_back(PointerMoved{p});
                out.push_back(PointerButtonEvent{p, *b, e.type == SDL_MOUSEBUTTONDOWN, modifiers_of(SDL_GetModState())});
            }
            break;
        case SDL_MOUSEWHEEL: {
            const double lines = ctx().input().options().line_scroll_points;
            double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                // A flipped direction means the system has reversed the wheel's values, so they
                // are turned back before the signs below are applied. With 20 points per line, a
                // preciseY of 1.5 gives a vertical delta of 30.
                dx = -dx;
                dy = -dy;
            }
            // Positive y scrolls the content down (the wheel turned away).
            out.push_back(WheelEvent{{-dx * lines, dy * lines}, modifiers_of(SDL_GetModState())});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto k = key_of(e.key.keysym.sym)) {
                KeyEvent ke;
                ke.key = *k;
                // The key follows the layout and the physical key the place, so shortcuts can be
                // matched by either. Text does not come from here but from SDL_TEXTINPUT.
                ke.physical_key = physical_key_of(e.key.keysym.scancode);
                ke.pressed = e.type == SDL_KEYDOWN;
                ke.repeat = e.key.repeat != 0;
                ke.modifiers = modifiers_of(e.key.keysym.mod);
                out.push_back(ke);
            }
            break;
        case SDL_TEXTINPUT: out.push_back(TextEvent{std::string(e.text.text)}); break;
        // The input method's text being composed (its caret in characters);
        // SDL_TEXTINPUT commits it.
        case SDL_TEXTEDITING:
            out.push_back(CompositionEvent{std::string(e.edit.text),
                                           static_cast<std::size_t>(std::max(0, static_cast<int>(e.edit.start)))});
            break;
        default: break;
    }
    return out;
}

// Runs one frame without waiting for input. The order is fixed: read events, take a new size, run
// the application, apply its output, then present.
Result<SdlFrame> SdlWindow::run_frame(const std::function<void(Context&)>& app) {
    SdlFrame out;
    std::vector<Event> events;
    bool resized = false;
    SDL_Event e;
    // Events beyond the limit stay in SDL's queue for the next frame. The limit is checked before
    // each SDL event, and a button event adds two entries, so the list may end one over it.
    while (events.size() < kMaxEventsPerFrame && SDL_PollEvent(&e)) {
        std::vector<Event> got = translate(e, out.close_requested, resized);
        events.insert(events.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
    }
    if (resized) {
        // Comes before the application runs, so that it lays out and paints at the new size.
        update_size();
        present_due_ = true;
    }
    if (input_hook_) input_hook_(events);
    auto frame = headless_.run_frame(std::move(events), app, true);
    if (!frame) return frame.error();
    // Before the present below, so a command that sets present_due_, such as showing the window,
    // has its picture put up in this same frame.
    apply(frame->output);
    if (headless_.take_close_request()) out.close_requested = true;
    // A frame that changed no pixel is not presented again: the window
    // still shows it (unless the window system asked for it anew above).
    if (const Image* image = headless_.last_image(); image && (headless_.last_frame_painted() || present_due_)) {
        // On an error present_due_ is not cleared, so a picture that was due stays due for the
        // next frame.
        if (auto shown = present(*image); !shown) return shown.error();
        present_due_ = false;
        ++presented_;
    }
    // Moved only now, because apply still needed the output.
    out.frame = std::move(*frame);
    return out;
}

// Carries out what the application asked of the window during the frame. Commands run in the order
// given, and those that change the size call update_size at once, so later ones convert with the
// new scale.
void SdlWindow::apply(const FullOutput& output) {
    // Links the application left to the window go to the desktop's browser.
    for (const std::string& url : output.open_urls)
        (void)SDL_OpenURL(url.c_str());  // nothing to open it with: the click does nothing
    if (options_.borderless) window_frame_ = output.window_frame;
    for (const ViewportCommand& c : output.viewport_commands) {
        switch (c.kind) {
            case ViewportCommand::Kind::Title:
                title_ = c.title;
                SDL_SetWindowTitle(sdl_->window, c.title.c_str());
                break;
            case ViewportCommand::Kind::InnerSize: {
                // Points to window units, the reverse of the factor in translate: at 2.5 pixels
                // per point and 2 per unit, 400 points are 500 units.
                const double f = output.pixels_per_point / pixels_per_unit_;
                const auto [w, h] = allowed_size(c.size.width * f, c.size.height * f);
                SDL_SetWindowSize(sdl_->window, w, h);
                update_size();
                present_due_ = true;
                break;
            }
            case ViewportCommand::Kind::Focus: SDL_RaiseWindow(sdl_->window); break;
            case ViewportCommand::Kind::Raise: SDL_RaiseWindow(sdl_->window); break;
            case ViewportCommand::Kind::Visible:
                // Showing asks for a new present, as the system may have lost the picture. Hiding
                // leaves one that is already due as it was.
                present_due_ = present_due_ || c.visible;
                if (c.visible) SDL_ShowWindow(sdl_->window);
                else SDL_HideWindow(sdl_->window);
                break;
            case ViewportCommand::Kind::OuterPosition: {
                // SDL places the inner area; the decorations lie around it.
                const double f = ppp_ / pixels_per_unit_;
                int top = 0, left = 0, bottom = 0, right = 0;
                SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right);
                SDL_SetWindowPosition(sdl_->window, to_int(c.pos.x * f, -32768, 32767) + left,
                                      to_int(c.pos.y * f, -32768, 32767) + top);
                break;
            }
            case ViewportCommand::Kind::OuterSize: {
                const double f = ppp_ / pixels_per_unit_;
                int top = 0, left = 0, bottom = 0, right = 0;
                SDL_GetWindowBordersSize(sdl_->window, &top, &left, &bottom, &right);
                // The request covers the decorations, which SDL's size does not: 816 with borders
                // of 8 on each side leaves 800 for the inner area. allowed_size then applies the
                // same limits as for InnerSize.
                const auto [w, h] = allowed_size(to_int(c.size.width * f, 1, kMaxFrameSide) - left - right,
                                                 to_int(c.size.height * f, 1, kMaxFrameSide) - top - bottom);
                SDL_SetWindowSize(sdl_->window, w, h);
                update_size();
                present_due_ = true;
                break;
            }
            case ViewportCommand::Kind::MoveBy: {
                // The inner area's place moves with the frame around it.
                if (!std::isfinite(c.pos.x) || !std::isfinite(c.pos.y)) break;
                const double f = ppp_ / pixels_per_unit_;
                int x = 0, y = 0;
                SDL_GetWindowPosition(sdl_->window, &x, &y);
                SDL_SetWindowPosition(sdl_->window, to_int(x + c.pos.x * f, -32768, 32767),
                                      to_int(y + c.pos.y * f, -32768, 32767));
                break;
            }
            case ViewportCommand::Kind::ToggleMaximized:
                if (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(sdl_->window);
                else SDL_MaximizeWindow(sdl_->window);
                update_size();
                present_due_ = true;
                break;
            case ViewportCommand::Kind::Minimize: SDL_MinimizeWindow(sdl_->window); break;
            case ViewportCommand::Kind::Close:
            case ViewportCommand::Kind::Screenshot: break;  // the headless window keeps these
        }
    }
    // The input method's candidate window goes below the focused caret.
    if (output.text_cursor && output.text_cursor != sdl_->text_cursor) {
        const double f = output.pixels_per_point / pixels_per_unit_;
        const Rect& r = *output.text_cursor;
        SDL_Rect rect{to_int(r.x * f, -1'000'000, 1'000'000), to_int(r.y * f, -1'000'000, 1'000'000),
                      to_int(r.width * f, 1, 16384), to_int(r.height * f, 1, 16384)};
        SDL_SetTextInputRect(&rect);
    }
    // Stored even when there is no caret. A caret that goes away and returns to the same place
    // then counts as changed, and its place is given to the input method again.
    sdl_->text_cursor = output.text_cursor;
    const SDL_SystemCursor want = system_cursor_of(output.cursor_icon);
    if (want != sdl_->shown_cursor) {
        // A reference into the cache, so the cursor made below is kept for later use. If SDL
        // cannot make it, the old cursor stays on screen, and it is not tried again until the
        // wanted shape changes.
        SDL_Cursor*& cursor = sdl_->cursors[want];
        if (!cursor) cursor = SDL_CreateSystemCursor(want);
        if (cursor) SDL_SetCursor(cursor);
        sdl_->shown_cursor = want;
    }
}

// Keeps one texture and remakes it only when the picture's size changes. open calls it early to
// spare the first frame the work, and present calls it before each upload.
Result<void> SdlWindow::ensure_texture(int width, int height) {
    Sdl& s = *sdl_;
    if (s.texture && s.texture_w == width && s.texture_h == height) return {};
    if (s.texture) SDL_DestroyTexture(s.texture);
    // ARGB32 premultiplied, as the renderer paints it; the window's
    // background is opaque, so presenting copies the bytes as they are.
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.texture) {
        // Zeroed so that no size is claimed for a texture that does not exist. The next call tries
        // again.
        s.texture_w = s.texture_h = 0;
        return sdl_error("cannot make a texture");
    }
    s.texture_w = width;
    s.texture_h = height;
    return {};
}

// Uploads the whole picture and shows it. An empty image counts as success, with nothing to show.
// The pixels must be in tight rows, as the pitch is width * 4.
Result<void> SdlWindow::present(const Image& image) {
    Sdl& s = *sdl_;
    if (image.width <= 0 || image.height <= 0) return {};
    if (auto made = ensure_texture(image.width, image.height); !made) return made.error();
    if (SDL_UpdateTexture(s.texture, nullptr, image.pixels.data(), image.width * 4) != 0)
        return sdl_error("cannot update the texture");
    SDL_RenderClear(s.renderer);
    // With no rectangles given, the texture is stretched over the whole output, which matters when
    // the options' own scale makes the frame's pixels differ from the display's.
    if (SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr) != 0) return sdl_error("cannot present the frame");
    SDL_RenderPresent(s.renderer);
    return {};
}

// A max_frames of 0 means no limit. It ends without error on a close request, which is checked
// before waiting so that closing takes effect at once.
Result<void> SdlWindow::run(const std::function<void(Context&)>& app, std::uint64_t max_frames) {
    for (std::uint64_t n = 0; max_frames == 0 || n < max_frames; ++n) {
        auto frame = run_frame(app);
        if (!frame) return frame.error();
        if (frame->close_requested) return {};
        wait_for_next_frame(*frame);
    }
    return {};
}

// Returns when an SDL event is queued, stop answers true, the repaint handle's wait is met or the
// time asked for has passed. The event is only looked at, not taken, so the next run_frame still
// receives it. An empty stop is not called.
void SdlWindow::wait_for_next_frame(const SdlFrame& frame, const std::function<bool()>& stop) {
    // Polling SDL at a short step: its wait cannot also wait for other threads.
    const RepaintHandle repaint = ctx().repaint_handle();
    // The output's delay is in seconds and the clock in milliseconds: 0.5 becomes 500. With no
    // repaint asked for, the huge value stands for no time limit.
    const double due_ms = frame.frame.output.repaint_after ? *frame.frame.output.repaint_after * 1000 : 1e300;
    const double start = clock_.now_ms();
    while (!SDL_PollEvent(nullptr) && !(stop && stop()) && clock_.now_ms() - start < due_ms)
        if (repaint.wait_for(0.010)) break;
}

namespace {

// The reverse of key_of for synthetic keys. Beyond the three ranges it tries a list of keycodes
// through key_of, so the pairs are written down only once. What is found in neither gives
// SDLK_UNKNOWN.
SDL_Keycode keycode_of(Key key) {
    const int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (k - static_cast<int>(Key::A));
    if (key >= Key::Num0 && key <= Key::Num9) return SDLK_0 + (k - static_cast<int>(Key::Num0));
    if (key >= Key::F1 && key <= Key::F12) return SDLK_F1 + (k - static_cast<int>(Key::F1));
    for (SDL_Keycode c : {SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_ESCAPE, SDLK_TAB, SDLK_BACKSPACE, SDLK_RETURN,
                          SDLK_SPACE, SDLK_INSERT, SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_PAGEUP, SDLK_PAGEDOWN,
                          SDLK_COPY, SDLK_CUT, SDLK_PASTE, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,
                          SDLK_LALT, SDLK_RALT, SDLK_LGUI, SDLK_RGUI})
        if (key_of(c) == key) return c;
    return SDLK_UNKNOWN;
}

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on failure, so only 1 counts.
bool push(SDL_Event& e) { return SDL_PushEvent(&e) == 1; }

}  // namespace

// The place is given in points and rounded to whole window units, as SDL's mouse events carry
// integers. translate may therefore report a slightly different point.
bool sdl_push_pointer_move(SdlWindow& window, Point at) {
    const Point u = window.to_window_units(at);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window.sdl_window_id();
    e.motion.x = to_int(u.x, -1'000'000, 1'000'000);
    e.motion.y = to_int(u.y, -1'000'000, 1'000'000);
    return push(e);
}

// The table is indexed by the value of PointerButton, so its order must follow the enum's.
// translate takes the modifiers of a button from SDL's keyboard state, so a pushed press carries
// whatever SDL holds at that time.
bool sdl_push_button(SdlWindow& window, Point at, bool pressed, PointerButton button) {
    static constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                         SDL_BUTTON_X2};
    const Point u = window.to_window_units(at);
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window.sdl_window_id();
    e.button.button = kButtons[static_cast<int>(button)];
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = to_int(u.x, -1'000'000, 1'000'000);
    e.button.y = to_int(u.y, -1'000'000, 1'000'000);
    return push(e);
}

bool sdl_push_click(SdlWindow& window, Point at, PointerButton button) {
    bool ok = sdl_push_pointer_move(window, at);
    // The push stands before "&& ok" so that it runs even after an earlier failure. The release is
    // then still tried when the press did not get through, and the result tells whether all three
    // events were queued.
    for (bool down : {true, false}) ok = sdl_push_button(window, at, down, button) && ok;
    return ok;
}

// An SDL text event holds a fixed buffer, so long text goes out as several events, with one byte
// of each left as the closing zero. If 30 ASCII letters are followed by a two-byte character, a
// cut after 31 bytes would fall inside it, so the first event takes 30 bytes and the second starts
// with that character.
bool sdl_push_text(SdlWindow& window, const std::string& utf8) {
    bool ok = true;
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Chunks end on character boundaries.
        std::size_t end = std::min(utf8.size(), at + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end < utf8.size() && end > at && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window.sdl_window_id();
        utf8.copy(e.text.text, end - at, at);
        ok = push(e) && ok;
        at = end;
    }
    return ok;
}

// Unlike sdl_push_text this sends a single event, as each composition event replaces the one
// before. Text beyond the buffer is dropped at a character boundary. The cursor is passed on as
// given, and translate raises a negative one to 0.
bool sdl_push_composition(SdlWindow& window, const std::string& utf8, int cursor) {
    std::size_t end = std::min(utf8.size(), static_cast<std::size_t>(SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1));
    while (end < utf8.size() && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = window.sdl_window_id();
    utf8.copy(e.edit.text, end, 0);
    e.edit.start = cursor;
    e.edit.length = 0;
    return push(e);
}

// Pushes a press and a release with the same modifiers. They travel in the event itself, where
// translate reads them for keys, so no modifier key events are sent. Command becomes left Ctrl,
// matching modifiers_of. No text event follows: typed characters need sdl_push_text.
bool sdl_push_key(SdlWindow& window, Key key, Modifiers modifiers) {
    Uint16 mod = 0;
    if (modifiers.ctrl || modifiers.command) mod |= KMOD_LCTRL;
    if (modifiers.shift) mod |= KMOD_LSHIFT;
    if (modifiers.alt) mod |= KMOD_LALT;
    bool ok = true;
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window.sdl_window_id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = keycode_of(key);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        e.key.keysym.mod = mod;
        ok = push(e) && ok;
    }
    return ok;
}

// Closes as the title bar's button does, with a window event rather than SDL_QUIT. translate
// treats both alike, and the next run_frame reports close_requested.
bool sdl_push_close(SdlWindow& window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window.sdl_window_id();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return push(e);
}

}  // namespace kg::toolkit
