/*
 * Implements IDispatch over a fixed table of method names. A caller turns a name into a DISPID
 * with GetIDsOfNames and passes it to Invoke, which maps it back to the table's name, copies the
 * positional arguments and runs the operation under the automation guard. The answer goes back as
 * JSON text in a BSTR, also when the area is disabled.
 */
#include "src-pptx-com-addin/src/automation/automation_object.h"

#include <array>
#include <vector>

#include "base/unicode_text.h"
#include "platform/com/bstr.h"
#include "src-pptx-com-addin/host/guard.h"

namespace kg::addin {

namespace com = platform::com;
using com::DISPID;

namespace {

// The position is the contract: index 0 is DISPID 1, index 9 is DISPID 10. Reordering or inserting
// an entry would change the ids callers see, and a new one also needs the range test in Invoke
// raised.
constexpr std::array<std::string_view, 10> kMethods = {
    "Ping",           "InsertChart",   "Call",           "GetOverlayState", "SetChartProperty",
    "GetChartDocument", "SetChartData", "OpenDataSheet", "CloseDataSheet",  "GetDataSheetState"};

// A NUL-terminated UTF-16 name, when it holds no unpaired surrogate.
std::optional<std::string> decode_name(const char16_t* name) {
    // The view measures up to the NUL, so the pointer must not be null; GetIDsOfNames tests that
    // first.
    std::u16string_view text(name);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a low one right after it, and the pair is then skipped
            // together: D83D DE00 passes, D83D alone is refused.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return std::nullopt;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
    }
    return com::utf16_to_utf8(text);
}

class AutomationObject final : public com::RefCounted<com::IDispatch> {
public:
    explicit AutomationObject(AutomationHost host) : host_(std::move(host)) {}

    HRESULT GetIDsOfNames(const com::GUID&, const char16_t* const* names, std::uint32_t count, com::LCID,
                          DISPID* ids) override {
        return run_guarded_or("automation GetIDsOfNames", com::DISP_E_UNKNOWNNAME, [&]() -> HRESULT {
            if (!names || count == 0 || !names[0]) return com::DISP_E_UNKNOWNNAME;
            const auto name = decode_name(names[0]);
            if (!name) return com::DISP_E_UNKNOWNNAME;
            const auto id = automation_method_dispid(*name);
            if (!id) return com::DISP_E_UNKNOWNNAME;
            // With nowhere to write ids, a single known name still succeeds.
            if (!ids) return count == 1 ? com::S_OK : com::DISP_E_UNKNOWNNAME;
            ids[0] = *id;
            if (count == 1) return com::S_OK;
            // Names after the first are argument names, which are not supported: they get
            // DISPID_UNKNOWN and the call fails, although ids[0] already holds the method's id.
            for (std::uint32_t i = 1; i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
            return com::DISP_E_UNKNOWNNAME;
        });
    }

    HRESULT Invoke(DISPID id, const com::GUID&, com::LCID, std::uint16_t, com::DISPPARAMS* params, com::VARIANT* result,
                   com::EXCEPINFO*, std::uint32_t*) override {
        // One unsigned comparison covers both ends: 1 gives 0 and 10 gives 9, which pass; 0 wraps
        // to 4294967295 and 11 gives 10, which are refused.
        if (std::uint32_t(id) - 1u > 9u) return com::DISP_E_MEMBERNOTFOUND;
        const std::string_view method = kMethods[std::size_t(id - 1)];
        // Positional arguments in the caller's order: the block holds the
        // named ones first, and every list last argument first.
        std::vector<com::Variant> args;
        if (params && params->rgvarg && params->cArgs != 0) {
            const std::uint32_t named = std::min(params->cNamedArgs, params->cArgs);
            // Walks down from the last slot and stops before the named ones. With cArgs 3 and
            // cNamedArgs 1, k is 2 and then 1, so slot 2 becomes the first argument.
            for (std::uint32_t k = params->cArgs; k-- > named;) {
                com::Variant copy;
                // A failed copy leaves an empty variant in its place, so the later arguments keep
                // their positions.
                if (com::VariantCopy(copy.get(), &params->rgvarg[k]) != com::S_OK) copy = com::Variant();
                args.push_back(std::move(copy));
            }
        }
        auto reply = run_guarded(GuardArea::automation, method,
                                 [&] { return automation_invoke_by_name(host_, method, args); });
        const std::string text = reply ? dump_compact(*reply) : automation_disabled_reply(method);
        // A caller that wants no result passes null. Otherwise the old content is released first,
        // so the VARIANT must be initialised, and the caller then owns the string.
        if (result) {
            com::VariantClear(result);
            result->vt = com::VT_BSTR;
            result->bstrVal = com::SysAllocStringUtf8(text);
        }
        return com::S_OK;
    }

protected:
    bool offers(const com::GUID& iid) const override { return iid == com::IID_IDispatch; }

private:
    AutomationHost host_;
};

}  // namespace

std::optional<DISPID> automation_method_dispid(std::string_view name) {
    for (std::size_t i = 0; i < kMethods.size(); ++i)
        if (ascii_iequals(kMethods[i], name)) return DISPID(i + 1);
    return std::nullopt;
}

ComPtr<IDispatch> make_automation_object(AutomationHost host) {
    return ComPtr<IDispatch>::adopt(new AutomationObject(std::move(host)));
}

}  // namespace kg::addin
