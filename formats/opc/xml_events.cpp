/*
 * Runs expat over a whole text in one call and passes what it finds to an XmlEventHandler. The
 * callbacks share one XmlEventState, which expat hands back as user data. The first non-empty
 * answer from the handler is kept there and stops the parser, and later callbacks then do nothing.
 * At the end that kept reason takes precedence over expat's own error.
 */
#include "formats/opc/xml_events.h"

#include <expat.h>

#include <climits>

namespace kg::formats::opc {
namespace {

// U+0001 is not a legal XML 1.0 character, so it cannot be part of a name in the document.
constexpr char kSeparator = '\x01';

struct XmlEventState {
    XML_Parser parser = nullptr;
    std::string_view text;
    XmlEventHandler* handler = nullptr;
    std::string stopped;  // the handler's reason
    std::vector<XmlEventAttribute> attributes;

    // Only the first reason counts. XML_FALSE makes the stop final, yet expat may still deliver a
    // callback or two afterwards, hence the `stopped` tests in the callbacks.
    void check(std::string reason) {
        if (reason.empty() || !stopped.empty()) return;
        stopped = std::move(reason);
        XML_StopParser(parser, XML_FALSE);
    }
};

// "uri\x01local" or "local".
void split_name(std::string_view name, std::string_view& ns, std::string_view& local) {
    const auto cut = name.find(kSeparator);
    if (cut == std::string_view::npos) {
        ns = {};
        local = name;
    } else {
        ns = name.substr(0, cut);
        local = name.substr(cut + 1);
    }
}

void event_start(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto* st = static_cast<XmlEventState*>(data);
    if (!st->stopped.empty()) return;
    std::string_view ns, local;
    split_name(name, ns, local);
    st->attributes.clear();
    // Names and values alternate up to a null. The views point into expat's memory, so they hold
    // only during this callback.
    for (const XML_Char** a = attrs; *a; a += 2) {
        XmlEventAttribute attribute;
        split_name(a[0], attribute.ns, attribute.local);
        attribute.value = a[1];
        st->attributes.push_back(attribute);
    }
    // The tag's own bytes tell "<x/>" from "<x>".
    bool self_closing = false;
    const XML_Index at = XML_GetCurrentByteIndex(st->parser);
    const int count = XML_GetCurrentByteCount(st->parser);
    // With "<x/>" at byte 10, count is 4 and byte 12 is '/'; with "<x>" byte 11 is 'x'.
    if (at >= 0 && count >= 2 && static_cast<std::size_t>(at) + static_cast<std::size_t>(count) <= st->text.size())
        self_closing = st->text[static_cast<std::size_t>(at) + static_cast<std::size_t>(count) - 2] == '/';
    st->check(st->handler->on_start(ns, local, st->attributes, self_closing));
}

void event_end(void* data, const XML_Char*) {
    auto* st = static_cast<XmlEventState*>(data);
    if (st->stopped.empty()) st->check(st->handler->on_end());
}

// One run of text may come in several calls, for example around "&amp;".
void event_text(void* data, const XML_Char* s, int len) {
    auto* st = static_cast<XmlEventState*>(data);
    if (st->stopped.empty() && len > 0) st->check(st->handler->on_text(std::string_view(s, static_cast<std::size_t>(len))));
}

void event_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* st = static_cast<XmlEventState*>(data);
    if (st->stopped.empty()) st->check(st->handler->on_doctype());
    // Reading stops here even when the handler accepts the declaration.
    if (st->stopped.empty()) st->check("document type declaration");
}

}  // namespace

std::optional<XmlEventError> read_xml_events(std::string_view text, XmlEventHandler& handler) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return XmlEventError{false, "the text is too large"};
    XmlEventState st;
    st.parser = XML_ParserCreateNS("UTF-8", kSeparator);
    if (st.parser == nullptr) return XmlEventError{false, "out of memory"};
    st.text = text;
    st.handler = &handler;
    XML_SetUserData(st.parser, &st);
    XML_SetElementHandler(st.parser, event_start, event_end);
    XML_SetCharacterDataHandler(st.parser, event_text);
    XML_SetStartDoctypeDeclHandler(st.parser, event_doctype);
    const XML_Status status = XML_Parse(st.parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    std::optional<XmlEventError> error;
    // A stopped parse also returns an error status, so the handler's reason is tested first.
    if (!st.stopped.empty()) {
        error = XmlEventError{true, std::move(st.stopped)};
    } else if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(st.parser);
        // Expat counts columns from 0. The position must be read before the parser is freed.
        error = XmlEventError{false,
                              "line " + std::to_string(XML_GetCurrentLineNumber(st.parser)) + " column " +
                                  std::to_string(XML_GetCurrentColumnNumber(st.parser) + 1) + ": " + XML_ErrorString(code),
                              code == XML_ERROR_UNDEFINED_ENTITY};
    }
    XML_ParserFree(st.parser);
    return error;
}

}  // namespace kg::formats::opc
