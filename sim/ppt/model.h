// The simulated presentation application's model: presentations, slides,
// shapes, groups, tags, text and formats, held in memory. Add-in code never
// touches this model directly: it reaches it only through the dispatch
// objects (objects.h) by member name. Tests use SimApp's controls: scripted
// user actions, the fault table, the call log and the model dump.
//
// Units are the file format's: positions and sizes in points held as single
// precision floats, angles in degrees, transparency from 0 to 1, colours as
// 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "platform/clock/clock.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"

namespace kg::sim::ppt {

using platform::com::HRESULT;

// Object-model numbers.
inline constexpr int msoTrue = -1;
inline constexpr int msoFalse = 0;
inline constexpr int msoTriStateMixed = -2;
enum ShapeType : int { msoAutoShape = 1, msoFreeform = 5, msoGroup = 6, msoLine = 9, msoPicture = 13, msoPlaceholder = 14, msoTextBox = 17, msoTable = 19 };
inline constexpr int msoShapeRectangle = 1;
inline constexpr int msoShapeRoundedRectangle = 5;
inline constexpr int msoShapeOval = 9;
inline constexpr int msoShapeRound2SameRectangle = 152;
// The adjustments a new shape of that type starts with.
std::vector<float> default_adjustments(int auto_shape_type);
inline constexpr int msoShapeMixed = -2;
// A freeform node's segment and editing types (FreeformBuilder.AddNodes).
inline constexpr int msoSegmentLine = 0;
inline constexpr int msoSegmentCurve = 1;
inline constexpr int msoEditingCorner = 1;

// Tags: names compared ignoring case and stored in upper case, in the
// order they were first added.
struct TagList {
    std::vector<std::pair<std::string, std::string>> entries;
    void add(const std::string& name, const std::string& value);
    std::string get(const std::string& name) const;  // "" when absent
    bool remove(const std::string& name);
    // The stored form of a tag name: upper case.
    static std::string key_of(std::string name);
};

struct ColorValue {
    std::int32_t rgb = 0;          // 0x00BBGGRR
    std::int32_t theme_color = 0;  // 0: none; 1..16 an object theme colour
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

inline constexpr int msoFillSolid = 1;
inline constexpr int msoFillGradient = 3;

struct FillFormat {
    bool visible = true;
    std::int32_t type = msoFillSolid;  // solid, or a two-stop linear gradient
    ColorValue fore{0x00C47244, 5};    // accent 1; the gradient's first stop
    ColorValue back{0x00FFFFFF, 0};    // the gradient's second stop
    float gradient_angle = 90;         // degrees, clockwise from left-to-right
    float transparency = 0;
    friend bool operator==(const FillFormat&, const FillFormat&) = default;
};

struct LineFormat {
    bool visible = true;
    ColorValue fore{0x00000000, 0};
    float weight = 0.75f;
    float transparency = 0;
    std::int32_t dash_style = 1;  // msoLineSolid
    // msoArrowheadNone 1, Triangle 2, Open 3, Stealth 4, Diamond 5, Oval 6.
    std::int32_t begin_arrowhead = 1, end_arrowhead = 1;
    friend bool operator==(const LineFormat&, const LineFormat&) = default;
};

struct FontFormat {
    std::string name = "Calibri";
    float size = 18;
    bool bold = false, italic = false, underline = false, strike = false;
    ColorValue color{0x00000000, 0};
    friend bool operator==(const FontFormat&, const FontFormat&) = default;
};

// A run's text may hold "\r" (the end of a paragraph: the paragraph mark
// belongs to the run before it) and "\v" (a line break inside a paragraph).
struct TextRun {
    std::string text;
    FontFormat font;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextFrameData {
    std::vector<TextRun> runs;   // the text is the runs joined
    std::int32_t alignment = 1;  // ppAlignLeft 1, center 2, right 3
    float margin_left = 7.2f, margin_right = 7.2f, margin_top = 3.6f, margin_bottom = 3.6f;
    bool word_wrap = true;
    std::int32_t auto_size = 0;        // ppAutoSizeNone 0, shape to fit text 1
    std::int32_t vertical_anchor = 1;  // msoAnchorTop 1, middle 3, bottom 4
    std::int32_t orientation = 1;      // msoTextOrientationHorizontal
    std::string text() const;
    friend bool operator==(const TextFrameData&, const TextFrameData&) = default;
};

struct Shape;
struct Slide;
struct Presentation;

// A table's cell that a merge joined to others: the cell at the top-left of
// a merged block spans its rows and columns; the others are covered.
struct TableCellSpan {
    std::int32_t row_span = 1, col_span = 1;
    bool h_merge = false, v_merge = false;  // covered by the cell to the left / above
    friend bool operator==(const TableCellSpan&, const TableCellSpan&) = default;
};

// A table (a shape of type msoTable): row heights and column widths in
// points, and one shape per cell, row by row, holding the cell's text and
// fill (Cell.Shape). A cell whose fill is FillFormat's default takes its
// look from the table style; Fill.Visible = 0 clears it.
struct TableData {
    std::vector<float> row_heights, column_widths;
    std::vector<std::shared_ptr<Shape>> cells;
    std::vector<TableCellSpan> spans;  // one per cell
    // Table style options (Table.FirstRow, LastRow, HorizBanding, FirstCol, LastCol, VertBanding).
    bool first_row = true, last_row = false, horiz_banding = true, first_col = false, last_col = false,
         vert_banding = false;
    std::size_t rows() const { return row_heights.size(); }
    std::size_t cols() const { return column_widths.size(); }
};

// What a presentation read from a file kept of it, so that saving writes
// back what the model does not hold (sim/ppt/pptx/ defines them).
struct PackageSource;
struct SlideSource;
struct ShapeSource;

struct Shape {
    std::int64_t id = 0;
    std::string name;
    int type = msoAutoShape;
    int auto_shape_type = msoShapeRectangle;
    float left = 0, top = 0, width = 0, height = 0, rotation = 0;
    bool hflip = false, vflip = false, visible = true;
    FillFormat fill;
    LineFormat line;
    std::vector<float> adjustments;
    std::optional<TextFrameData> text;  // shapes that can hold text
    std::string description;  // alternative text
    std::vector<std::pair<float, float>> nodes;  // freeform and polyline points, on the slide
    // The segment each node ends (msoSegmentLine 0, msoSegmentCurve 1: a
    // curve's two control points and its end are three nodes marked 1);
    // empty when every segment is a line.
    std::vector<std::uint8_t> node_segments;
    std::string picture_file;                    // the file AddPicture read
    std::shared_ptr<const std::string> picture_data;  // the image's bytes
    std::string picture_type;                    // its content type ("image/png")
    std::shared_ptr<const ShapeSource> source;   // as read from a file
    std::optional<TableData> table;              // a table's grid and cells
    // A placeholder's ppPlaceholderType (title 1, body 2, centre title 3,
    // subtitle 4, object 7; 0: no placeholder). Its Type is msoPlaceholder.
    std::int32_t placeholder_type = 0;
    TagList tags;
    std::vector<std::shared_ptr<Shape>> items;  // members of a group
    Shape* parent = nullptr;                    // the group holding this shape
    Slide* slide = nullptr;
    std::string former_group;  // for Regroup: the name of the group it left
    TagList former_tags;       // and its tags, which Regroup gives back
    std::int64_t former_group_id = 0;          // and its id, given back to the same members
    std::vector<std::int64_t> former_members;  // the ids of that group's members, sorted
    bool alive = true;
};
using ShapePtr = std::shared_ptr<Shape>;

// A slide's transition (SlideShowTransition): the effect (ppEffectNone 0,
// ppEffectCut 257, ppEffectFade 3849, other numbers kept as given), its
// duration in seconds (0: the effect's own), and how the show advances.
struct SlideTransition {
    std::int32_t entry_effect = 0;
    float duration = 0;
    bool advance_on_click = true, advance_on_time = false;
    float advance_time = 0;  // seconds
    friend bool operator==(const SlideTransition&, const SlideTransition&) = default;
};

// One effect of a slide's main animation sequence (TimeLine.MainSequence):
// the animated shape's id, msoAnimEffect number (appear 1, fly 2, fade 10,
// wipe 22, zoom 53), trigger (msoAnimTriggerOnPageClick 1, WithPrevious 2,
// AfterPrevious 3), duration and delay in seconds.
struct AnimationEffect {
    std::int64_t shape_id = 0;
    std::int32_t effect = 1, trigger = 1;
    float duration = 0.5f, delay = 0;
    friend bool operator==(const AnimationEffect&, const AnimationEffect&) = default;
};

struct Slide {
    std::int64_t slide_id = 0;
    std::string name;
    std::vector<ShapePtr> shapes;  // back to front
    TagList tags;
    std::int64_t next_shape_id = 2;
    std::int32_t layout = 12;  // ppLayoutBlank
    bool hidden = false;       // left out of the slide show (SlideShowTransition.Hidden)
    SlideTransition transition;
    std::vector<AnimationEffect> animations;
    // Its own background (FollowMasterBackground = 0), or the master's. The
    // background is a shape of its own (Slide.Background, a shape range in
    // the host) whose fill is the slide's; made on first use.
    bool follow_master_background = true;
    std::shared_ptr<Shape> background;
    // The notes page's body placeholder (NotesPage), made on first use.
    std::shared_ptr<Shape> notes;
    std::shared_ptr<const SlideSource> source;  // as read from a file
    Presentation* presentation = nullptr;
    bool alive = true;
};
using SlidePtr = std::shared_ptr<Slide>;

// Shape ids stay within the object model's 32-bit Long (Shape.Id); a file
// with a larger one is refused.
inline constexpr std::int64_t kMaxShapeId = 2147483647;
// A new shape's id: the slide's next one, or once ids reach the top of the
// range, the lowest id no shape of the slide has.
std::int64_t new_shape_id(Slide& s);
// What the host does to a slide it opens: a shape whose id one met before
// it on the slide (in document order, members after their group; the shape
// tree itself first, with id 1) already has gets the lowest id from 2 that
// no shape of the slide has, so every
// shape of a slide has its own id; then the slide's next id is set above
// them all.
void give_repeated_shape_ids_fresh_ones(Slide& s);

struct Theme {
    std::vector<std::int32_t> colors;  // 12 scheme colours, 0x00BBGGRR
    std::string major_font = "Calibri Light", minor_font = "Calibri";
};

// The host's own text editing in a window: the shape whose text the user
// edits (a member of a group or a shape of the slide) and the selection in
// its text, from `anchor` to `caret` in UTF-16 units from 0 (equal: the
// caret alone). The shape's top-level shape is the window's selection.
struct TextEditing {
    ShapePtr shape;
    std::size_t anchor = 0, caret = 0;
    // The run of typing in progress has its undo entry: characters typed,
    // deleted or broken one after another are one entry, as in the host;
    // a caret move or a new edit starts the next run.
    bool typing_entry = false;
};

struct Presentation {
    std::string name, path;  // path "" until saved
    bool saved = true, read_only = false, final = false;
    float slide_width = 960, slide_height = 540;
    bool snap_to_grid = false;   // SnapToGrid
    float grid_distance = 6;     // GridDistance, points
    std::vector<SlidePtr> slides;
    TagList tags;
    Theme theme;
    std::int64_t next_slide_id = 256;
    std::int32_t view_slide = 1;     // the slide its window shows (1-based; 0 when none)
    std::vector<ShapePtr> selection;  // shapes selected in its window
    // The text the user edits in its window, if any (text_editing.h).
    std::optional<TextEditing> text_editing;
    std::shared_ptr<const PackageSource> source;  // the file it was read from
    // What reading its file left out, each once: pictures whose image the
    // file does not hold (kept as they are, shown without an image).
    std::vector<std::string> open_warnings;
    bool alive = true;
    std::string full_name() const { return path.empty() ? name : path + "/" + name; }
};
using PresentationPtr = std::shared_ptr<Presentation>;

// A fault failing with RPC_E_SERVERCALL_RETRYLATER plays a busy server: the
// calling thread's message filter is asked whether to retry.
// Where a fault strikes: at the name lookup, before the member runs, or
// after it ran (its effects stay, the caller sees a failure or other result).
enum class FaultStage { lookup, invoke, after };
enum class FaultAction { fail, wrong_result, perturb };

struct FaultRule {
    std::string member;       // member name (ignoring case); "" any
    std::string object;       // object type name ("Shape", "Tags"); "" any
    std::string object_name;  // a shape's Name; "" any
    FaultStage stage = FaultStage::invoke;
    std::function<bool(const platform::com::Args&)> when;  // argument predicate; empty: any
    FaultAction action = FaultAction::fail;
    HRESULT hr = platform::com::E_FAIL;
    std::string description;  // the error object's text ("" leaves none)
    platform::com::Variant result;      // wrong_result: the answer instead of the real one
    double perturb_by = 0;    // perturb: added to a put's numeric value
    int skip = 0;             // matching calls to let pass first
    int times = -1;           // how often it strikes (-1: always)
    int hits = 0;
};

struct CallRecord {
    std::string object, member;
    char kind;  // 'g' get, 'p' put, 'm' method, 'l' failed lookup
    std::string args;
    HRESULT hr;
};

// Where Save and Open read and write presentation files: the disk (the
// default), or memory for tests that name files nobody should create.
class FileStore {
public:
    virtual ~FileStore() = default;
    virtual Result<std::string> read(const std::string& path) = 0;
    // Writes the whole file or nothing (a failed write leaves the old file).
    virtual Result<void> write(const std::string& path, std::string_view bytes) = 0;
};
std::shared_ptr<FileStore> disk_files();
std::shared_ptr<FileStore> memory_files();

// PowerPoint's application events interface.
inline constexpr platform::com::GUID kApplicationEventsIid{
    0x914934C2, 0x5A91, 0x11CF, {0x87, 0x00, 0x00, 0xAA, 0x00, 0x60, 0x26, 0x3B}};

class SimApp : public std::enable_shared_from_this<SimApp> {
public:
    static std::shared_ptr<SimApp> create(platform::Clock& clock = platform::system_clock());

    // The Application object (one new reference).
    platform::com::ComPtr<platform::com::IDispatch> application();
    // Tests only: the objects of model nodes, as the object model hands them out.
    platform::com::ComPtr<platform::com::IDispatch> object_of(const ShapePtr& shape);
    platform::com::ComPtr<platform::com::IDispatch> object_of(const SlidePtr& slide);
    platform::com::ComPtr<platform::com::IDispatch> object_of(const PresentationPtr& presentation);

    // Model.
    std::vector<PresentationPtr> presentations;
    std::size_t active = 0;  // index of the active presentation
    int slide_shows = 0;     // running slide-show windows
    // Application.Quit calls. The stand-in stays open: the program driving
    // it decides what a quit ends (a user who cancels at the question about
    // unsaved changes keeps PowerPoint running).
    int quit_requests = 0;
    // The active document window's view and the application's windows
    // (app_windows.h; none until opened).
    double view_zoom = 75;  // percent
    double view_scroll_x = 0, view_scroll_y = 0;  // pixels
    // The window's split bars (SplitHorizontal: the thumbnails' share of
    // the width, SplitVertical: the slide's share of the height; percent).
    double view_split_horizontal = 18, view_split_vertical = 80;
    std::uintptr_t main_window = 0, mdi_client = 0, document_window = 0, slide_pane = 0, thumbnail_pane = 0,
                   command_bar = 0;
    std::uintptr_t other_program_window = 0;  // another program's window, once one came to the front
    std::shared_ptr<FileStore> files = disk_files();  // where Save and Open go
    // How Shape.Export pictures a shape as a PNG file of the given pixel
    // size. The stand-in draws no shapes itself: tests and tools install
    // what draws the shapes they export; without it Export fails.
    std::function<Result<std::string>(const Shape& shape, std::int32_t width_px, std::int32_t height_px)> shape_picture;
    // How Slide.Export pictures a whole slide as a PNG file (the same rule:
    // tools install their slide painter; without it Export fails).
    std::function<Result<std::string>(const Slide& slide, std::int32_t width_px, std::int32_t height_px)> slide_picture;
    std::vector<std::pair<std::string, platform::com::ComPtr<platform::com::IDispatch>>> com_addins;  // ProgId, Object
    std::vector<bool> com_addin_connected;
    // The application events' sinks (interface kApplicationEventsIid, reached
    // through the Application's IConnectionPointContainer). Events fired,
    // each a method call by DISPID with PowerPoint's arguments:
    // WindowSelectionChange (2001; Sel) after every selection the user
    // makes, PresentationBeforeSave (2018; Pres, Cancel) before the user's
    // save, PresentationBeforeClose (2025; Pres, Cancel) and then
    // PresentationClose (2004; Pres) at the user's close (a program's Close
    // raises only PresentationClose), WindowDeactivate (2010) and
    // WindowActivate (2009) (Pres, Wn) when another program comes to the
    // front and the host again (app_windows.h). Cancel is a Boolean by
    // reference: a sink that sets it refuses the save or close.
    std::shared_ptr<platform::com::EventSinks> application_events =
        std::make_shared<platform::com::EventSinks>(kApplicationEventsIid);
    // `args` in Invoke's order (the last argument first).
    void fire_application_event(platform::com::DISPID id, std::vector<platform::com::VARIANT> args = {});
    // An event whose arguments are the presentation and, when
    // `cancellable`, Cancel; true when a sink set Cancel.
    bool fire_presentation_event(platform::com::DISPID id, const PresentationPtr& p, bool cancellable);
    // An event of the presentation's window (Pres, Wn); without a
    // presentation, no arguments.
    void fire_window_event(platform::com::DISPID id, const PresentationPtr& p);
    // WindowSelectionChange with the presentation's window's selection.
    void fire_selection_change(const Presentation& p);
    // The open presentation `p` is (none when it is closed).
    PresentationPtr pointer_of(const Presentation& p) const;
    // The user closes the presentation's window: false when a sink of
    // PresentationBeforeClose refused it (the presentation stays open).
    bool user_close(const PresentationPtr& p);
    // The presentation goes, with its references; the next stays active.
    void close_presentation(const PresentationPtr& p);
    PresentationPtr active_presentation() const;
    PresentationPtr add_presentation();
    SlidePtr add_slide(Presentation& p, std::size_t index);  // index from 1
    ShapePtr add_shape(Slide& s, int type, float left, float top, float width, float height);

    // Undo entries: each saves the presentations as they are. The last
    // kMaxUndoEntries are kept, as PowerPoint keeps its last 20 by default.
    static constexpr std::size_t kMaxUndoEntries = 20;
    std::uint64_t undo_entries_started = 0;
    void start_undo_entry();
    // The entry of a run of typing in a text the user edits: besides the
    // snapshot, the text's runs and the selection in it as they were when
    // the run began, so that an Undo while the text is still edited takes
    // the typing back inside the edit.
    void start_typing_undo_entry(const ShapePtr& shape, std::size_t anchor, std::size_t caret);
    struct TypingUndo {
        std::vector<TextRun> runs;
        std::int32_t alignment = 1;  // the paragraphs' alignment, a format change's too
        std::size_t anchor = 0, caret = 0;
    };
    // The last entry, when it is a run of typing in `shape`'s text: taken
    // off the stack and counted in `undos`, the live objects kept; none
    // (and the stack as it was) for any other last entry.
    std::optional<TypingUndo> take_typing_undo(const ShapePtr& shape);
    // The user's Undo: back to the last entry's state (old references die).
    // `undos` counts those that went back. The state it left is kept for a
    // Redo, until the next undo entry starts.
    bool undo();
    bool can_undo() const { return !undo_stack_.empty(); }
    std::uint64_t undos = 0;
    // The user's Redo (Ctrl+Y): forward to the state the last Undo left,
    // which becomes an undo entry again; false when there is none.
    bool redo();
    bool can_redo() const { return !redo_stack_.empty(); }
    std::uint64_t redos = 0;

    // Scripted user actions (each one its own undo entry, as in the host).
    void user_select(Presentation& p, const std::vector<ShapePtr>& shapes);
    void user_move(const ShapePtr& s, float dx, float dy);
    void user_resize(const ShapePtr& s, float width, float height);
    void user_delete(std::vector<ShapePtr> shapes);
    ShapePtr user_group(const std::vector<ShapePtr>& shapes);
    // The user's Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+D in the slide pane (`key`
    // 'C', 'X', 'V' or 'D'): the selection copied (cut in an undo entry), the
    // clipboard pasted onto the slide in view in an undo entry and selected,
    // or the selection duplicated in an undo entry and the copies selected.
    // False when there is nothing to copy, paste or duplicate.
    bool user_clipboard_key(Presentation& p, std::uint32_t key);
    std::vector<ShapePtr> user_ungroup(ShapePtr group);

    // Shape operations shared by the object model and the user actions.
    // Those that erase from or add to a shape list take their shapes by
    // value: a caller may hand them an element of that very list.
    ShapePtr group_shapes(const std::vector<ShapePtr>& members, const std::string& name = {}, std::int64_t id = 0);
    std::vector<ShapePtr> ungroup(ShapePtr group);
    // The group the members left, given back: its name and tags, and its id
    // when they are all the members it had and no shape took the id since.
    ShapePtr regroup(const std::vector<ShapePtr>& members);
    void delete_shape(ShapePtr s);
    void move_shape(Shape& s, float dx, float dy);
    void set_size(Shape& s, float width, float height);
    void refresh_group_frame(Shape* group);
    ShapePtr duplicate_shape(ShapePtr s);
    // The clipboard: Copy keeps copies of the top-level shapes (tags and
    // all, as the host's clipboard does); Paste puts new copies on a slide
    // at the same places, with new ids, and answers them in copy order.
    std::vector<ShapePtr> clipboard;
    void copy_shapes(std::vector<ShapePtr> shapes);
    std::vector<ShapePtr> paste_shapes(Slide& slide);
    std::int32_t theme_rgb(const Presentation& p, std::int32_t theme_color) const;

    // Test controls.
    std::vector<FaultRule> faults;
    std::vector<CallRecord> calls;
    std::map<std::string, std::uint64_t> call_counts;  // "Shape.Left" → calls (lookups and invokes)
    void clear_calls() { calls.clear(); call_counts.clear(); }
    // The whole model as JSON with sorted keys.
    Json dump() const;

    // The thread that created the application; calls from others fail.
    std::thread::id owner = std::this_thread::get_id();
    platform::Clock& clock;

    explicit SimApp(platform::Clock& c) : clock(c) {}
    ~SimApp();  // closes its windows (app_windows.cpp)
    SimApp(const SimApp&) = delete;
    SimApp& operator=(const SimApp&) = delete;

private:
    struct UndoEntry {
        std::vector<PresentationPtr> presentations;
        // A run of typing's: the edited shape and its text before the run.
        std::weak_ptr<Shape> typed_in;
        TypingUndo typing;
    };
    std::vector<UndoEntry> undo_stack_;
    std::vector<UndoEntry> redo_stack_;
    // The presentations become `state` (an undo's or a redo's): the live
    // ones die, and no shape id is given out twice.
    void restore(std::vector<PresentationPtr> state);
    UndoEntry snapshot() const;
    int next_presentation_number_ = 1;
};

// A new table's shape data: rows × columns cells of equal size, empty texts.
TableData new_table(Shape& table, std::size_t rows, std::size_t cols);
// A slide's background shape, made (white, solid) when it has none yet.
std::shared_ptr<Shape> background_shape(Slide& slide);
// A slide's notes body, made when it has none yet.
std::shared_ptr<Shape> notes_body(Slide& slide);
// The text of a slide's notes ("" when it has none).
std::string notes_text(const Slide& slide);

// A deep copy of a presentation (new nodes, links set).
PresentationPtr clone_presentation(const Presentation& p);
ShapePtr clone_shape(const Shape& s, Slide* slide, Shape* parent);

// Finds a top-level or nested shape's position: its list and index.
std::vector<ShapePtr>* owner_list(const Shape& s);
std::size_t index_in(const std::vector<ShapePtr>& list, const Shape* s);

}  // namespace kg::sim::ppt
