// The base of every object of the simulated application: calls from a thread
// other than the application's fail with RPC_E_WRONG_THREAD, a reference to
// a deleted object fails at Invoke, dispatch errors leave an error object in
// the host's style ("Shapes.Item : <sentence>"), and every call passes the
// fault table and is written to the call log.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/com/dispatch_object.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {

class SimObject : public platform::com::DispatchObject {
public:
    explicit SimObject(std::shared_ptr<SimApp> app) : app_(std::move(app)) {}
    SimApp& app() const { return *app_; }
    const std::shared_ptr<SimApp>& app_ptr() const { return app_; }

    HRESULT GetIDsOfNames(const platform::com::GUID& iid, const char16_t* const* names, std::uint32_t count, platform::com::LCID lcid,
                          platform::com::DISPID* ids) override;

    // Fails the current call: leaves "<Type>.<member> : <text>" on the thread.
    HRESULT fail(HRESULT hr, std::string_view member, std::string_view text) const;

protected:
    // False once the object's model node is gone (deleted, closed, undone).
    virtual bool alive() const { return true; }
    // A shape's Name, for fault selectors.
    virtual std::string selector_name() const { return {}; }

    HRESULT check_access(std::string_view member) override;
    HRESULT dispatch_failure(HRESULT hr, std::string_view member) override;
    HRESULT call(const platform::com::Member& m, const platform::com::Args& args, platform::com::VARIANT* result) override;

private:
    FaultRule* matching_fault(FaultStage stage, std::string_view member, const platform::com::Args* args);
    std::shared_ptr<SimApp> app_;
    bool in_lookup_ = false;
};

// A VARIANT holding a new object (its first reference goes to the VARIANT).
template <class T, class... A>
platform::com::VARIANT object_variant(A&&... a) {
    platform::com::VARIANT v{};
    v.vt = platform::com::VT_DISPATCH;
    v.pdispVal = new T(std::forward<A>(a)...);
    return v;
}

// The objects that other files create.
platform::com::VARIANT shape_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape);
platform::com::VARIANT shape_range_variant(const std::shared_ptr<SimApp>& app, std::vector<ShapePtr> shapes);
platform::com::VARIANT group_items_variant(const std::shared_ptr<SimApp>& app, ShapePtr group);
platform::com::VARIANT shapes_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);
platform::com::VARIANT tags_variant(const std::shared_ptr<SimApp>& app, std::shared_ptr<void> keep, TagList* tags,
                          const bool* alive);
platform::com::VARIANT slide_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);
platform::com::VARIANT text_frame_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape);
// The range of `length` UTF-16 units from `from` (0-based) of the shape's
// text (its runs split there, as Characters splits them).
platform::com::VARIANT text_range_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape, std::size_t from,
                                          std::size_t length);
platform::com::VARIANT fill_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape);
platform::com::VARIANT line_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape);
platform::com::VARIANT presentation_variant(const std::shared_ptr<SimApp>& app, PresentationPtr p);
platform::com::VARIANT table_variant(const std::shared_ptr<SimApp>& app, ShapePtr shape);
// A new table of rows × columns equal cells on the slide (objects_table.cpp).
ShapePtr add_table_shape(SimApp& app, Slide& slide, std::int32_t rows, std::int32_t cols, float left, float top,
                         float width, float height);
// The slide's SlideShowTransition, Background, TimeLine and NotesPage (objects_slide_show.cpp).
platform::com::VARIANT transition_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);
platform::com::VARIANT background_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);
platform::com::VARIANT timeline_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);
platform::com::VARIANT notes_page_variant(const std::shared_ptr<SimApp>& app, SlidePtr slide);

}  // namespace kg::sim::ppt
