// A simulated application with a deck and the automation frame around it:
// calls run on this thread as on PowerPoint's UI thread, signed in.
#pragma once

#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::testing {

class AutomationDeck : public NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        host.application = app_obj;
        host.ui_thread_id = [] { return current_thread_id(); };
        host.signed_in = [this] { return signed_in; };
    }
    void TearDown() override {
        host = AutomationHost{};
        NativeDeck::TearDown();
    }
    // The reply without its timing keys.
    Json call(std::string_view op, const Json& args = Json::object()) {
        Json reply = run_automation_operation(host, op, args);
        for (const char* key : {"elapsed_ms", "entered_unix_ms", "left_unix_ms"}) reply.erase(key);
        return reply;
    }
    std::string error_of(const Json& reply) { return reply.value("error", Json::object()).value("message", ""); }
    std::string code_of(const Json& reply) { return reply.value("error", Json::object()).value("code", ""); }

    sim::ppt::ShapePtr add_box(const sim::ppt::SlidePtr& slide, float left, float top, const std::string& text = "") {
        auto shape = app->add_shape(*slide, sim::ppt::msoAutoShape, left, top, 100, 50);
        if (!text.empty()) shape->text->runs[0].text = text;
        return shape;
    }

    AutomationHost host;
    bool signed_in = true;
};

}  // namespace kg::addin::testing
