// Controls as assistive technology meets them. A control drawn by a
// framework handler answers WM_GETOBJECT with the platform's standard object
// for its window, except that its value is the handler's (a colour picker
// says its colour); its name stays the window's text. The robot reads names
// and values through the same accessibility interface a screen reader uses.
#include "accessibility.h"

#include <oleacc.h>

#include <new>
#include <vector>

namespace qv::win32 {
namespace {

// IAccessible's identifier from its declaration: the x86-64 MinGW oleacc
// import library resolves IID_IAccessible to a stub of the DLL's export
// instead of the GUID, so that every request for it would be refused.
const IID& kAccessibleIid = __uuidof(IAccessible);

// Asks a control's window for its accessible value: wParam the buffer's
// size in characters, lParam the buffer; the result is the length copied.
UINT ValueMessage() {
    static const UINT message = ::RegisterWindowMessageA("QvAccessibleValue");
    return message;
}

std::string FromBstr(BSTR text) {
    if (!text) return {};
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text, int(::SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_ACP, 0, text, int(::SysStringLen(text)), &result[0], length, nullptr, nullptr);
    return result;
}

BSTR ToBstr(const std::string& text) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR result = ::SysAllocStringLen(nullptr, UINT(length > 0 ? length : 0));
    if (result && length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), result, length);
    return result;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object of the window with the value asked of the window.
// Everything else is the standard object's.
class ValueAccessible final : public IAccessible {
public:
    ValueAccessible(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kAccessibleIid) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return ULONG(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        if (!IsSelf(child)) return standard_->get_accValue(child, value);
        *value = nullptr;
        std::vector<char> buffer(256, '\0');
        const LRESULT length = ::SendMessageA(window_, ValueMessage(), WPARAM(buffer.size()),
                                              reinterpret_cast<LPARAM>(buffer.data()));
        if (length <= 0) return S_FALSE;
        *value = ToBstr(std::string(buffer.data(), size_t(length)));
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override { return standard_->get_accName(child, name); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return standard_->get_accRole(child, role); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~ValueAccessible() = default;

    HWND window_;
    IAccessible* standard_;
    LONG references_ = 1;
};

}  // namespace

bool AnswersAccessibleValue(UINT message) { return message == ValueMessage(); }

LRESULT CopyAccessibleValue(const std::string& value, WPARAM capacity, LPARAM buffer) {
    if (!buffer || capacity == 0) return 0;
    const size_t length = value.size() < capacity - 1 ? value.size() : size_t(capacity - 1);
    char* out = reinterpret_cast<char*>(buffer);
    value.copy(out, length);
    out[length] = '\0';
    return LRESULT(length);
}

// Without COM on the thread the object cannot be handed out; the caller
// then lets the window give the standard object, which still has the name.
LRESULT AnswerClientObject(HWND window, WPARAM wParam) {
    IAccessible* standard = nullptr;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, kAccessibleIid, reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* object = new (std::nothrow) ValueAccessible(window, standard);
    if (!object) {
        standard->Release();
        return 0;
    }
    const LRESULT result = ::LresultFromObject(kAccessibleIid, wParam, object);
    object->Release();
    return result > 0 ? result : 0;
}

bool ReadAccessible(HWND window, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    if (!window) return false;
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), kAccessibleIid,
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) name = FromBstr(text);
    ::SysFreeString(text);
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) value = FromBstr(text);
    ::SysFreeString(text);
    object->Release();
    return true;
}

}  // namespace qv::win32
