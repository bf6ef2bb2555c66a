// SPDX-License-Identifier: MIT
// A UI Automation client for the Windows build's tests: it reads the program's
// windows as a screen reader on Windows does, through IUIAutomation. Asking
// for the window is also what turns Qt's UI Automation on: until a client has
// asked, Qt raises no UI Automation event at all.
//
// Usage: bitvane_uia_client.exe TITLE
// It waits for a visible top-level window titled TITLE, asks for it, and
// answers commands read from its input, one a line:
//   tree   that window and every element in it: "window<TAB>CONTROL
//          TYPE<TAB>NAME", then a line "element<TAB>CONTROL TYPE<TAB>NAME"
//          for each element in it
//   others the same for each other visible top-level window of the program
//          that shows that window, such as a message box over it
//   focus  "focus<TAB>CONTROL TYPE<TAB>NAME" of the control with the focus:
//          the one the last focus-changed event named, or before any event
//          GetFocusedElement's (which under Wine 10 is a nameless pane)
//   quit   (as the end of the input does)
// Each answer ends with a line "done". The first line is "ready<TAB>events"
// where the platform lets a client subscribe to notification events
// (IUIAutomation5, Windows 10 1709 and later) and "ready<TAB>no-events" where
// it does not (Wine 10); with the subscription, each notification raised in
// the window comes, whenever it is raised, as "notification<TAB>TEXT".
// Names and texts are UTF-8, with tab, line feed, carriage return and
// backslash written as \t, \n, \r and \\. A failure is "error<TAB>WHAT" and
// exit status 1.
//
// Wine 10 answers only an element's name and control type (help text, access
// key, keyboard-focusable and any other property come back empty for every
// element, its tree walkers and patterns are stubs): what those say is left to
// a run on real Windows. It does pass focus-changed events on.
#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <uiautomation.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Lines from the command loop and from the notification handler's thread
// stay whole.
std::mutex output_mutex;

std::string Utf8(const wchar_t* text, int length) {
  if (!text || length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string Utf8(BSTR text) {
  return text ? Utf8(text, static_cast<int>(SysStringLen(text))) : std::string();
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

// One field of an output line: no tab or line break of its own.
std::string Field(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

void Say(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    if (!line.empty()) line += '\t';
    line += field;
  }
  line += '\n';
  const std::lock_guard<std::mutex> lock(output_mutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
  Say({"error", Field(what + " failed, HRESULT 0x" + code)});
  std::exit(1);
}

// A COM interface pointer released when it goes out of scope.
template <typename Interface>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  Interface** Out() { return &pointer_; }
  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

std::string ControlTypeName(CONTROLTYPEID id) {
  switch (id) {
    case UIA_ButtonControlTypeId: return "Button";
    case UIA_CheckBoxControlTypeId: return "CheckBox";
    case UIA_ComboBoxControlTypeId: return "ComboBox";
    case UIA_CustomControlTypeId: return "Custom";
    case UIA_EditControlTypeId: return "Edit";
    case UIA_GroupControlTypeId: return "Group";
    case UIA_ImageControlTypeId: return "Image";
    case UIA_MenuBarControlTypeId: return "MenuBar";
    case UIA_PaneControlTypeId: return "Pane";
    case UIA_ScrollBarControlTypeId: return "ScrollBar";
    case UIA_SeparatorControlTypeId: return "Separator";
    case UIA_TextControlTypeId: return "Text";
    case UIA_TitleBarControlTypeId: return "TitleBar";
    case UIA_ToolTipControlTypeId: return "ToolTip";
    case UIA_WindowControlTypeId: return "Window";
    default: return std::to_string(id);
  }
}

// "CONTROL TYPE<TAB>NAME" of an element, as fields.
std::vector<std::string> Describe(IUIAutomationElement* element) {
  CONTROLTYPEID type = 0;
  if (element->get_CurrentControlType(&type) < 0) type = 0;
  BSTR name = nullptr;
  if (element->get_CurrentName(&name) < 0) name = nullptr;
  std::vector<std::string> fields{ControlTypeName(type), Field(Utf8(name))};
  SysFreeString(name);
  return fields;
}

// An event handler: a COM object of one interface, counted, deleted on its
// last Release. A COM interface has no virtual destructor, as its objects end
// in Release, never through delete on the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename Interface>
class Handler : public Interface {
 public:
  Handler() = default;
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 protected:
  virtual ~Handler() = default;

 private:
  LONG references_ = 1;
};
#pragma GCC diagnostic pop

// Receives the notifications that the program raises, on a thread of UI
// Automation's, and writes each at once.
class NotificationPrinter final : public Handler<IUIAutomationNotificationEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement* /*sender*/,
                                                    NotificationKind /*kind*/,
                                                    NotificationProcessing /*processing*/, BSTR displayString,
                                                    BSTR /*activityId*/) override {
    Say({"notification", Field(Utf8(displayString))});
    return S_OK;
  }
};

// Keeps the control that the last focus-changed event named: Wine's
// GetFocusedElement answers with an element of its own, nameless, but Wine
// passes on the program's focus-changed events. An event that names a window
// itself, as comes when a window is activated (after a message box closes, at
// times after the event for the control in it), says nothing about which
// control in it has the focus, and is passed over.
class FocusTracker final : public Handler<IUIAutomationFocusChangedEventHandler> {
 public:
  HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
    CONTROLTYPEID type = 0;
    if (sender->get_CurrentControlType(&type) < 0 || type == UIA_WindowControlTypeId) return S_OK;
    std::vector<std::string> focused = Describe(sender);
    const std::lock_guard<std::mutex> lock(mutex_);
    focused_ = std::move(focused);
    return S_OK;
  }
  // "CONTROL TYPE", "NAME" of the element, or nothing before the first event.
  std::vector<std::string> Focused() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return focused_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> focused_;
};

// The visible top-level windows that `accept` takes, in Windows' z-order (the
// topmost, such as a message box over the window, first).
template <typename Accept>
std::vector<HWND> VisibleWindows(Accept accept) {
  struct Search {
    Accept& accept;
    std::vector<HWND> found;
  } search{accept, {}};
  EnumWindows(
      [](HWND window, LPARAM search_address) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(search_address);
        if (IsWindowVisible(window) && found.accept(window)) found.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> WindowsTitled(const std::wstring& title) {
  return VisibleWindows([&title](HWND window) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(window, text, 256);
    return length >= 0 && title == std::wstring(text, static_cast<std::size_t>(length));
  });
}

// The program's windows: those of the process that shows `main`.
std::vector<HWND> WindowsOfProcess(HWND main) {
  DWORD process = 0;
  GetWindowThreadProcessId(main, &process);
  return VisibleWindows([process](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == process;
  });
}

// One window and its elements, through FindAll, which Wine implements (its
// tree walkers are stubs); one FindAll over the whole subtree, as Wine takes
// up to a second for each FindAll of an element's children.
void PrintWindow(IUIAutomationCondition* all, IUIAutomationElement* window) {
  std::vector<std::string> fields{"window"};
  for (std::string& field : Describe(window)) fields.push_back(std::move(field));
  Say(fields);
  Ref<IUIAutomationElementArray> elements;
  if (window->FindAll(TreeScope_Descendants, all, elements.Out()) < 0 || !elements) return;
  int count = 0;
  if (elements->get_Length(&count) < 0) return;
  for (int index = 0; index < count; ++index) {
    Ref<IUIAutomationElement> element;
    if (elements->GetElement(index, element.Out()) < 0 || !element) continue;
    fields = {"element"};
    for (std::string& field : Describe(element.Get())) fields.push_back(std::move(field));
    Say(fields);
  }
}

// The program's windows, `main` itself or all the others.
void PrintTree(IUIAutomation* automation, HWND main, bool others) {
  Ref<IUIAutomationCondition> all;
  HRESULT result = automation->CreateTrueCondition(all.Out());
  if (result < 0) Fail("IUIAutomation::CreateTrueCondition", result);
  for (HWND window : WindowsOfProcess(main)) {
    if ((window == main) == others) continue;
    Ref<IUIAutomationElement> element;
    result = automation->ElementFromHandle(window, element.Out());
    // A window that closed since it was listed has no element any more.
    if (result < 0 || !element) continue;
    PrintWindow(all.Get(), element.Get());
  }
}

void PrintFocus(IUIAutomation* automation, FocusTracker& tracker) {
  std::vector<std::string> fields{"focus"};
  std::vector<std::string> focused = tracker.Focused();
  if (focused.empty()) {
    Ref<IUIAutomationElement> element;
    const HRESULT result = automation->GetFocusedElement(element.Out());
    if (result < 0 || !element) Fail("IUIAutomation::GetFocusedElement", result);
    focused = Describe(element.Get());
  }
  for (std::string& field : focused) fields.push_back(std::move(field));
  Say(fields);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bitvane_uia_client.exe TITLE\n", stderr);
    return 2;
  }
  // Lines end in \n alone, also when the output is a pipe to a Linux reader.
  _setmode(_fileno(stdout), _O_BINARY);
  const std::wstring title = Wide(argv[1]);

  HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (result < 0) Fail("CoInitializeEx", result);
  Ref<IUIAutomation> automation;
  result = CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUIAutomation),
                            reinterpret_cast<void**>(automation.Out()));
  if (result < 0) Fail("CoCreateInstance(CUIAutomation)", result);

  std::vector<HWND> windows;
  for (int tries = 0; tries < 300 && windows.empty(); ++tries) {
    windows = WindowsTitled(title);
    if (windows.empty()) Sleep(100);
  }
  if (windows.empty()) Fail("finding a visible window titled " + std::string(argv[1]), E_FAIL);
  // Asking for the window's element sends it WM_GETOBJECT for UI Automation's
  // root object: from then on Qt raises events.
  Ref<IUIAutomationElement> window;
  const HWND main_window = windows.back();
  result = automation->ElementFromHandle(main_window, window.Out());
  if (result < 0 || !window) Fail("IUIAutomation::ElementFromHandle", result);

  Ref<IUIAutomation5> automation5;
  NotificationPrinter* printer = nullptr;
  if (automation->QueryInterface(__uuidof(IUIAutomation5), reinterpret_cast<void**>(automation5.Out())) >=
          0 &&
      automation5) {
    printer = new NotificationPrinter;
    result = automation5->AddNotificationEventHandler(window.Get(), TreeScope_Subtree, nullptr, printer);
    if (result < 0) Fail("IUIAutomation5::AddNotificationEventHandler", result);
  }
  auto* tracker = new FocusTracker;
  result = automation->AddFocusChangedEventHandler(nullptr, tracker);
  if (result < 0) Fail("IUIAutomation::AddFocusChangedEventHandler", result);
  Say({"ready", printer ? "events" : "no-events"});

  std::string command;
  while (std::getline(std::cin, command)) {
    if (!command.empty() && command.back() == '\r') command.pop_back();
    if (command == "quit") break;
    if (command == "tree" || command == "others") {
      PrintTree(automation.Get(), main_window, command == "others");
    } else if (command == "focus") {
      PrintFocus(automation.Get(), *tracker);
    } else {
      Say({"error", Field("unknown command " + command)});
    }
    Say({"done"});
  }

  automation->RemoveFocusChangedEventHandler(tracker);
  tracker->Release();
  if (printer) {
    automation5->RemoveNotificationEventHandler(window.Get(), printer);
    printer->Release();
  }
  return 0;
}
