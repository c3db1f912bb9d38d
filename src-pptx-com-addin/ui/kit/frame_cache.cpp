/*
 * Repaints a layered window from the picture it last presented. paint() measures the shapes of the
 * new list, compares them with the kept ones and either reports that nothing changed, redraws the
 * changed region over the kept pixels, or renders the whole frame. The result waits in pending_
 * until the caller reports through presented() whether it reached the window, and success makes it
 * the kept picture in shown_. A frame that is painted but not reported as presented leaves nothing
 * to build on, so the next paint is a whole one.
 */
#include "src-pptx-com-addin/ui/kit/frame_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kg::addin {

namespace tk = toolkit;

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::array<float, 4> paint_shape_bounds(tk::Renderer& renderer, const tk::Shape& shape, int width, int height) {
    const std::array<float, 4> whole{0, 0, float(width), float(height)};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, grow = 1;
    bool any = false;
    auto add = [&](double x, double y) {
        // The first point replaces the zeros, otherwise the frame's origin would be part of every
        // box.
        if (!any) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        any = true;
    };
    auto stroke_of = [&](const std::optional<tk::Stroke>& stroke) {
        // The full width is added, though a centred stroke reaches out by half of it. A rectangle
        // from 10 to 20 with a stroke of 2 gets grow = 3 and the bounds 7 to 23.
        if (stroke) grow += stroke->width;
    };
    if (const auto* r = std::get_if<tk::RectShape>(&shape)) {
        add(r->rect.x, r->rect.y);
        add(r->rect.right(), r->rect.bottom());
        stroke_of(r->stroke);
    } else if (const auto* c = std::get_if<tk::CircleShape>(&shape)) {
        add(c->center.x - c->radius, c->center.y - c->radius);
        add(c->center.x + c->radius, c->center.y + c->radius);
        stroke_of(c->stroke);
    } else if (const auto* l = std::get_if<tk::LineShape>(&shape)) {
        add(l->from.x, l->from.y);
        add(l->to.x, l->to.y);
        grow += l->stroke.width;
    } else if (const auto* p = std::get_if<tk::PathShape>(&shape)) {
        for (const tk::PathCommand& command : p->commands) {
            if (command.kind == tk::PathCommand::Kind::Close) continue;
            add(command.p1.x, command.p1.y);
            if (command.kind == tk::PathCommand::Kind::Cubic) {
                // A cubic curve stays within the hull of its end points and control points, so
                // adding the control points gives a box that may be too large but does not cut the
                // curve.
                add(command.p2.x, command.p2.y);
                add(command.p3.x, command.p3.y);
            }
        }
        stroke_of(p->stroke);
    } else if (const auto* m = std::get_if<tk::MeshShape>(&shape)) {
        for (const tk::MeshVertex& v : m->vertices) add(v.at.x, v.at.y);
    } else if (const auto* t = std::get_if<tk::TextShape>(&shape)) {
        if (t->rotation != 0) return whole;
        auto laid = renderer.layout(*t);
        if (!laid) return whole;
        add(t->origin.x, t->origin.y);
        add(t->origin.x + (*laid)->size().width, t->origin.y + (*laid)->size().height);
        grow += 2;  // glyphs reach a little beyond their advances
    } else if (const auto* texture = std::get_if<tk::TextureShape>(&shape)) {
        add(texture->dest.x, texture->dest.y);
        add(texture->dest.right(), texture->dest.bottom());
    } else {
        return whole;  // a clip changes what every later shape shows
    }
    // A shape without points, such as an empty path or mesh, has no box of its own. Falling back
    // to the whole frame costs pixels but cannot leave a stale area.
    if (!any || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return whole;
    return {float(x0 - grow), float(y0 - grow), float(x1 + grow), float(y1 + grow)};
}

RepaintRegion paint_region(const std::vector<PaintItem>& previous, const std::vector<PaintItem>& current,
                           const kg::BoxI& window) {
    // The longer list decides: with 96 and 96 shapes the lists are compared, with 3 and 97 just
    // their bounds are joined.
    if (std::max(previous.size(), current.size()) <= kPaintDiffLimit) return changed_region(previous, current, window);
    std::vector<std::array<float, 4>> before, after;
    before.reserve(previous.size());
    after.reserve(current.size());
    for (const PaintItem& item : previous) before.push_back(item.bounds);
    for (const PaintItem& item : current) after.push_back(item.bounds);
    return rects_region(before, after, window);
}

Result<std::optional<LayeredFrameCache::Frame>> LayeredFrameCache::paint(tk::Renderer& renderer, const tk::PaintList& list,
                                                                         std::uintptr_t window, const kg::BoxI& rect,
                                                                         bool visible) {
    // This ends the life of the image that an earlier paint handed out.
    pending_.reset();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width < 1 || height < 1) return std::optional<Frame>();
    // The kept picture counts only for the same window at the same place,
    // still showing it.
    std::optional<Shown> kept = std::exchange(shown_, std::nullopt);
    // shown_ is already empty here, so an error return further down leaves no kept picture and the
    // next call paints the whole frame. The early returns for an unchanged picture must therefore
    // put kept back.
    if (kept && (kept->window != window || kept->rect != rect || !visible)) kept.reset();
    const auto started = std::chrono::steady_clock::now();
    Shown next{window, rect, {}, {}};
    next.items.reserve(list.shapes.size());
    for (const tk::Shape& shape : list.shapes)
        next.items.push_back(PaintItem{shape, paint_shape_bounds(renderer, shape, width, height)});
    PaintStats stats;
    stats.prepare_ms = ms_since(started);
    RepaintRegion region{0, 0, std::uint32_t(width), std::uint32_t(height)};
    const auto diffed = std::chrono::steady_clock::now();
    if (kept) {
        // The same list: nothing to draw or present (the last paint's times
        // stay those of the last paint that presented).
        if (kept->items == next.items) {
            last_region_ = RepaintRegion{};
            shown_ = std::move(kept);
            return std::optional<Frame>();
        }
        region = paint_region(kept->items, next.items, kg::BoxI{0, 0, width, height});
        stats.diff_ms = ms_since(diffed);
        if (region == RepaintRegion{}) {
            // Shapes that only moved within the list: the same picture.
            last_region_ = region;
            shown_ = std::move(kept);
            return std::optional<Frame>();
        }
    }
    const auto drawn = std::chrono::steady_clock::now();
    if (kept) {
        // The pixels are moved out, but kept itself stays set, because the end of the method still
        // reads it to tell a partial paint from a whole one.
        next.frame = std::move(kept->frame);
        const kg::BoxI clip{std::int32_t(region.x0), std::int32_t(region.y0), std::int32_t(region.x1), std::int32_t(region.y1)};
        // The region is cleared to transparent first. Painting blends over what is there, so old
        // shapes would shine through and translucent ones would grow denser.
        for (int y = std::max(clip.top, 0); y < std::min(clip.bottom, next.frame.height); ++y)
            for (int x = std::max(clip.left, 0); x < std::min(clip.right, next.frame.width); ++x) next.frame.at(x, y) = 0;
        tk::PaintList clipped;
        clipped.add(tk::PushClip{kg::Rect{double(clip.left), double(clip.top), double(clip.right - clip.left),
                                          double(clip.bottom - clip.top)}});
        // The full list is replayed under the clip, not just the changed shapes, since unchanged
        // shapes that cross the region were erased with it and must return in their order.
        for (const tk::Shape& shape : list.shapes) clipped.add(shape);
        clipped.add(tk::PopClip{});
        if (auto painted = renderer.paint(clipped, next.frame); !painted) return painted.error();
    } else {
        auto image = renderer.render(list, width, height);
        if (!image) return image.error();
        next.frame = std::move(*image);
    }
    stats.draw_ms = ms_since(drawn);
    stats.pixels = std::uint64_t(region.x1 - region.x0) * std::uint64_t(region.y1 - region.y0);
    last_region_ = region;
    stats_ = stats;
    pending_ = std::move(next);
    // The image pointer refers into pending_ and holds until the next call of paint(), presented()
    // or drop().
    return std::optional<Frame>(Frame{&pending_->frame, region, !kept});
}

void LayeredFrameCache::presented(bool ok, double present_ms) {
    stats_.present_ms = present_ms;
    // After a failed presentation both slots are empty, as paint() has taken shown_ already.
    if (ok && pending_) shown_ = std::move(pending_);
    pending_.reset();
}

void LayeredFrameCache::drop() {
    shown_.reset();
    pending_.reset();
}

}  // namespace kg::addin
