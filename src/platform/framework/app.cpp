// The application object, the entry point's run, message boxes and window
// classes.
#include "framework/afxwin.h"

#include "thread_state.h"
#include "win32/display_connection.h"

#include <cstdio>
#include <cstring>
#include <errno.h>
#include <set>
#include <string>

namespace {

// Constant-initialised, so that the application object may be constructed
// during static initialisation in any order relative to this file.
CWinApp* g_app = nullptr;

// The framework's own strings, for ids the resources do not override.
LPCSTR framework_string(UINT id) {
    // AfxMessageBox comes here only after LoadString has failed for the id, so a program's own
    // resource string takes precedence. A null result means the id is unknown here too.
    switch (id) {
    case AFX_IDP_PARSE_INT:
        return "Please enter an integer.";
    case AFX_IDP_PARSE_UINT:
        return "Please enter a positive integer.";
    case AFX_IDP_FAILED_TO_LAUNCH_HELP:
        return "Failed to launch help.";
    default:
        return nullptr;
    }
}

// The owner of the framework's message boxes: the main window's active
// popup (a dialog it runs), or the active window when there is no main
// window, so that the box is modal to what the user is looking at.
HWND message_box_owner() {
    HWND owner = nullptr;
    if (CWnd* main = AfxGetMainWnd())
        owner = main->m_hWnd;
    HWND active = ::GetActiveWindow();
    if (!owner)
        return active;
    // Walks up the owner chain from the active window. If a dialog owned by the main window is
    // active, the walk reaches the main window and the dialog is returned. If the active window
    // belongs to another family, or there is none, the main window itself is the owner.
    for (HWND w = active; w; w = ::GetWindow(w, GW_OWNER))
        if (w == owner)
            return active;
    return owner;
}

// Strips the directory first, so that a dot in a directory name is not taken for an extension:
// "/opt/a.b/tool.bin" gives "tool". A leading dot is kept, so ".tool" stays whole, and a null path
// gives an empty string.
std::string base_name(const char* path) {
    std::string name = path ? path : "";
    if (const size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace

// ---- CWinThread ----

CWinThread::CWinThread() : m_pMainWnd(nullptr), m_msgCur{} {}

// FALSE makes AfxWinMain skip Run and go straight to ExitInstance, so a program that wants a
// message loop has to override this.
BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    LONG idle_count = 0;
    bool idle = true;
    for (;;) {
        // Idle work runs only while the queue is empty. PM_NOREMOVE leaves a waiting message for
        // GetMessageA below, which blocks once OnIdle has returned FALSE.
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idle_count++))
                idle = false;
        do {
            // GetMessageA returns 0 for WM_QUIT and leaves that message in m_msgCur, where
            // ExitInstance finds the exit code.
            if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
                return ExitInstance();
            if (!PreTranslateMessage(&m_msgCur)) {
                ::TranslateMessage(&m_msgCur);
                ::DispatchMessageA(&m_msgCur);
            }
            // Each message starts a new idle round from count 0, which is the count at which
            // OnIdle frees the temporaries.
            idle = true;
            idle_count = 0;
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    CWnd* main = GetMainWnd();
    // The walk over the message's window and its parents ends at the main window; with no main
    // window there is no stopping point and the second step below is skipped.
    HWND stop = main ? main->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(stop, pMsg))
        return TRUE;
    // A window outside the main window's family (a modeless popup) gets
    // the main window's translation last.
    if (stop && pMsg->hwnd) {
        CWnd* window = CWnd::FromHandle(pMsg->hwnd);
        if (window->GetTopLevelParent() != main)
            return main->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count == 0)
        dw::afx::idle_free_temporaries();
    // FALSE ends the idle round after one call. An override that returns TRUE is called again with
    // the next count for as long as the queue stays empty.
    return FALSE;
}

int CWinThread::ExitInstance() {
    // The code of the WM_QUIT that ended the loop; 0 when none did.
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

// ---- CWinApp ----

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR app_name)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr),
      m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_name_given(app_name != nullptr) {
    // The first object constructed stays the application; later ones exist but are never returned
    // by AfxGetApp.
    if (g_app)
        std::fputs("framework: a second application object is ignored\n", stderr);
    else
        g_app = this;
    if (app_name) {
        m_name = app_name;
        // The public pointer refers to the buffer of m_name, so any change to m_name must be
        // followed by setting it again.
        m_pszAppName = m_name.c_str();
    }
}

CWinApp::~CWinApp() {
    // An ignored second object must not clear the registration of the first when it is destroyed.
    if (g_app == this) {
        g_app = nullptr;
        AfxGetModuleState()->m_hCurrentInstanceHandle = nullptr;
    }
}

// Called by AfxWinMain at startup, and by AfxGetAppName if the name is wanted before that. A name
// given to the constructor is kept; only the handle and the program's file name are then updated.
void CWinApp::SetCurrentHandles(HINSTANCE instance, const char* program_path) {
    m_hInstance = instance;
    if (g_app == this)
        AfxGetModuleState()->m_hCurrentInstanceHandle = instance;
    m_exe_name = base_name(program_path ? program_path : program_invocation_short_name);
    m_pszExeName = m_exe_name.c_str();
    if (m_name_given)
        return;
    // The title string of the resources, else the program's file name.
    // Program files are lower case here where Windows ones carry the
    // product's capital, so the name shown starts with a capital letter.
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE)) {
        m_name = title.str();
    } else {
        m_name = m_exe_name;
        // Only ASCII a to z is changed, independent of locale: "notes" becomes "Notes", while
        // "7up" stays as it is.
        if (!m_name.empty() && m_name[0] >= 'a' && m_name[0] <= 'z')
            m_name[0] = static_cast<char>(m_name[0] - 'a' + 'A');
    }
    m_pszAppName = m_name.c_str();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIcon(MAKEINTRESOURCEA(id));
}
HICON CWinApp::LoadIcon(LPCSTR name) const {
    return ::LoadIconA(AfxGetResourceHandle(), name);
}
HICON CWinApp::LoadStandardIcon(LPCSTR name) const {
    // A null instance selects the system's predefined icons instead of the program's resources.
    return ::LoadIconA(nullptr, name);
}
HCURSOR CWinApp::LoadCursor(UINT id) const {
    return LoadCursor(MAKEINTRESOURCEA(id));
}

HCURSOR CWinApp::LoadCursor(LPCSTR name) const {
    return ::LoadCursorA(AfxGetResourceHandle(), name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const {
    return ::LoadCursorA(nullptr, name);
}

BOOL CWinApp::Enable3dControlsStatic() {
    return TRUE;
}
BOOL CWinApp::Enable3dControls() {
    return TRUE;
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->WinHelp(data, command);
    else
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

void CWinApp::OnHelp() {
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::OnAppExit() {
    // WM_CLOSE is sent, not posted, so the main window has handled it before this returns, and it
    // may decline to close. Without a main window the command does nothing.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SendMessage(WM_CLOSE);
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT) {
    // An icon chosen by the caller is kept. Otherwise the buttons decide: OK boxes get the
    // exclamation mark, yes/no boxes the question mark, and other sets such as retry/cancel stay
    // without one.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxA(message_box_owner(), prompt, AfxGetAppName(), type);
}

int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

// ---- Global functions ----

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName() {
    if (!g_app)
        return program_invocation_short_name;
    // Reached when the name is asked for before AfxWinMain has set it and the constructor got
    // none. The returned pointer holds only until SetCurrentHandles assigns the name again.
    if (!g_app->m_pszAppName)
        g_app->SetCurrentHandles(AfxGetInstanceHandle(), nullptr);
    return g_app->m_pszAppName;
}

int AfxMessageBox(LPCSTR text, UINT type, UINT help_id) {
    if (g_app)
        return g_app->DoMessageBox(text, type, help_id);
    // MB_OK is 0 and MB_OKCANCEL is 1, so the comparison covers just these two.
    if ((type & MB_ICONMASK) == 0 && (type & MB_TYPEMASK) <= MB_OKCANCEL)
        type |= MB_ICONEXCLAMATION;
    return ::MessageBoxA(message_box_owner(), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT id, UINT type, UINT help_id) {
    CString text;
    if (!text.LoadString(id)) {
        LPCSTR own = framework_string(id);
        if (!own) {
            DW_TRACE(framework, "AfxMessageBox: there is no string %u", id);
            // 0 is no button's id, so callers can tell that no box was shown.
            return 0;
        }
        text = own;
    }
    // A help id of -1 stands for "none given", and the string's id takes its place.
    return AfxMessageBox(text, type, help_id == static_cast<UINT>(-1) ? id : help_id);
}

LPCSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor, HBRUSH background, HICON icon) {
    // Allocated once and never freed: the returned names point into the set, whose elements do not
    // move, so they stay valid until the process ends.
    static std::set<std::string>* names = new std::set<std::string>;
    HINSTANCE instance = AfxGetInstanceHandle();
    char name[160];
    // The name is built from all the arguments, so equal arguments find the class already
    // registered. With 64-bit pointers it takes at most 4 + 4*18 + 8 + 4 = 88 characters, well
    // within the buffer.
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance),
                  class_style, static_cast<void*>(cursor), static_cast<void*>(background),
                  static_cast<void*>(icon));
    const std::string& interned = *names->insert(name).first;
    WNDCLASSA wc{};
    if (!::GetClassInfoA(instance, interned.c_str(), &wc)) {
        wc.style = class_style;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = instance;
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = interned.c_str();
        if (!::RegisterClassA(&wc))
            DW_TRACE(framework, "AfxRegisterWndClass: %s could not be registered", name);
    }
    return interned.c_str();
}

void AfxEnableControlContainer() {}

int AfxWinMain(int argc, char** argv, const dw::res::Module* resources) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fputs("framework: the program has no application object\n", stderr);
        return -1;
    }
    // The display first: without one the program says so and ends here.
    dw::user::connect_display();
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // Must come before SetCurrentHandles, which looks up the application title in these resources.
    if (resources)
        dw::res::register_module(instance, resources);
    app->SetCurrentHandles(instance, argc > 0 ? argv[0] : nullptr);
    // There is no command line: arguments are ignored.
    static char empty_command_line[] = "";
    app->m_lpCmdLine = empty_command_line;
    int code = 0;
    // A failed start runs no message loop, but a main window already created is destroyed and
    // ExitInstance still supplies the code. Run calls ExitInstance itself, so it is called here
    // only on this path.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    // Last on both paths, because destroying windows and ExitInstance may still need the display.
    dw::user::shut_down_display();
    return code;
}
