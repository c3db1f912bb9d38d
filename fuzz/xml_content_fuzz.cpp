// A piece of a worksheet's rows, read on its own as the open's threads read
// it (plain markup by the quick reader, the rest by expat): a piece that
// reads gives the sink exactly what expat gives it reading the piece inside
// its enclosing elements.
#include <string>
#include <string_view>

#include "formats/opc/xml.h"
#include "fuzz/fuzz_target.h"

namespace {

using kg::formats::opc::XmlSubtreeSink;

// Every element is taken; its events are logged one after another. Text
// may come in any number of calls (expat splits it at references and line
// ends; the readers append it): a run of calls is logged as one text.
class EventLog : public XmlSubtreeSink {
public:
    std::string log;
    bool takes(std::string_view) override { return true; }
    void start(std::string_view name, const char* const* attributes) override {
        close_text();
        log += '<';
        log += name;
        for (const char* const* a = attributes; *a != nullptr; a += 2) {
            log += ' ';
            log += a[0];
            log += '=';
            log += a[1];
            log += '\x1f';
        }
        log += '>';
    }
    void end() override {
        close_text();
        log += '/';
    }
    void text(std::string_view characters) override {
        if (!in_text_) log += '"';
        in_text_ = true;
        log += characters;
    }
    std::string finish() override {
        close_text();
        log += '|';
        return {};
    }

private:
    bool in_text_ = false;
    void close_text() {
        if (in_text_) log += '"';
        in_text_ = false;
    }
};

}  // namespace

KG_FUZZ_TARGET(xml_content) {
    using namespace kg::formats::opc;
    const std::string_view piece(reinterpret_cast<const char*>(data), size);
    const XmlLimits limits;
    EventLog pieces;
    const auto read = parse_xml_content(piece, limits, 2, pieces);
    if (!read) return 0;  // the caller reads the whole part instead
    EventLog whole;
    XmlStream stream;
    stream.split_depth = 2;
    stream.sink = &whole;
    const auto read_whole = parse_xml_stream("<w><d>" + std::string(piece) + "</d></w>", limits, stream);
    KG_FUZZ_EXPECT(read_whole.ok());
    KG_FUZZ_EXPECT(pieces.log == whole.log);
    return 0;
}
