#include "toolkit/paint/paint_list.h"

namespace kg::toolkit {

PathShape& PathShape::move_to(Point p) {
    commands.push_back({PathCommand::Kind::Move, p, {}, {}});
    return *this;
}
PathShape& PathShape::line_to(Point p) {
    commands.push_back({PathCommand::Kind::Line, p, {}, {}});
    return *this;
}
PathShape& PathShape::cubic_to(Point c1, Point c2, Point end) {
    commands.push_back({PathCommand::Kind::Cubic, c1, c2, end});
    return *this;
}
PathShape& PathShape::close() {
    commands.push_back({PathCommand::Kind::Close, {}, {}, {}});
    return *this;
}

PathShape PathShape::polyline(const std::vector<Point>& points, Stroke stroke) {
    PathShape path;
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? path.move_to(points[i]) : path.line_to(points[i]);
    path.stroke = std::move(stroke);
    return path;
}

bool PathShape::closed() const {
    bool open = false;
    bool any = false;
    for (const PathCommand& c : commands) {
        if (c.kind == PathCommand::Kind::Move) {
            if (open) return false;
            open = true;
            any = true;
        } else if (c.kind == PathCommand::Kind::Close) {
            open = false;
        } else {
            open = true;
            any = true;
        }
    }
    return any && !open;
}

}  // namespace kg::toolkit
