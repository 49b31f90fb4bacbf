// The single-instance handshake between processes, as a second copy of the
// application performs it against a running one: a named mutex, a
// registered message whose answer is its own number, and activation of the
// window that answered.
#include "session_test.h"

#include "display/display.h"
#include "win32/internal/session_seams.h"

#include <poll.h>

using namespace dw::test;
using std::chrono::steady_clock;

namespace {

// Plays the start of a second copy against running copies in child processes: the mutex name shows
// that another copy exists, a registered message sent to the top-level windows finds the one that
// answers with the message's own number, and that window is then activated. running_copy and
// other_application are the bodies of the children, and Handshake is the searching side. The tests
// vary the state of the running copy (minimised, hung, killed, in a modal loop, flooded with
// connections) and of the session directory. A child signals once its windows are published, and
// the test must wait for that before it enumerates.
constexpr const char* kInstance = "{3B9D27C4-A615-4E08-9F3A-71C2D5E8B046}";

// What a copy of the application does at start, up to activation.
struct Handshake {
    UINT query = RegisterWindowMessageA(kInstance);
    HWND found = nullptr;

    // Static because EnumWindows takes a plain function; the object travels in the LPARAM. A
    // window that fails, times out or gives another answer is passed over, at a cost of up to 200
    // ms each, and FALSE ends the enumeration at the first match.
    static BOOL CALLBACK each(HWND hwnd, LPARAM p) {
        auto* self = reinterpret_cast<Handshake*>(p);
        DWORD_PTR reply = 0;
        if (SendMessageTimeoutA(hwnd, self->query, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 200,
                                &reply) &&
            reply == self->query) {
            self->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    // Clears the result first, so that a repeated search cannot return an old window. Null means
    // that no window gave the right answer.
    HWND find() {
        found = nullptr;
        EnumWindows(each, reinterpret_cast<LPARAM>(this));
        return found;
    }
};

// A running copy: holds the mutex, answers the query, and reports its own
// state through a second registered message.
void running_copy(ChildLink& link, bool minimised) {
    // Both numbers are registered before the window exists, because the lambda copies them and
    // sees messages from the window's creation on.
    const UINT query = RegisterWindowMessageA(kInstance);
    const UINT report = RegisterWindowMessageA("dyewell-test-report");
    // The handle is deliberately not kept: the mutex stays open until the process ends, which is
    // what frees the name.
    CreateMutexA(nullptr, FALSE, kInstance);
    HWND w = make_window("Dyewell", [=](HWND h, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == query)
            return query;
        // The report packs the state into one number: 0x100 is always set, so a report is not
        // zero, bit 0 means minimised, bit 1 active, and the user time starts at bit 16. Restored
        // and active at time 4321 (0x10E1) gives 0x10E10102.
        if (msg == report)
            return 0x100 | (IsIconic(h) ? 1 : 0) | (GetActiveWindow() == h ? 2 : 0) |
                   static_cast<LRESULT>(dw::display::current().user_time()) << 16;
        return 0;
    });
    if (minimised)
        ShowWindow(w, SW_MINIMIZE);
    // Comes after the minimising, so that the window is already minimised when the test looks at
    // it.
    announce_ready(link);
    run_message_loop();
}

// Another application's window: it answers the query with something else.
void other_application(ChildLink& link, LRESULT answer) {
    // An answer of 0 makes the window's dispatcher fall back to DefWindowProcA, so such a window
    // behaves like one that does not know the message.
    const UINT query = RegisterWindowMessageA(kInstance);
    make_window("Other", [=](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        return msg == query ? answer : 0;
    });
    announce_ready(link);
    run_message_loop();
}

// A failed send is reported by the EXPECT and leaves 0, which no real report can equal.
LRESULT report_of(HWND hwnd) {
    DWORD_PTR r = 0;
    EXPECT_TRUE(SendMessageTimeoutA(hwnd, RegisterWindowMessageA("dyewell-test-report"), 0, 0,
                                    SMTO_BLOCK, 2000, &r));
    return static_cast<LRESULT>(r);
}

} // namespace

TEST(SessionHandshake, SecondCopyFindsActivatesAndRestoresTheFirst) {
    // Two decoys: one does not know the query, the other answers with a number one too high. A
    // search that accepted any reply, or any reply other than zero, could pick the wrong window.
    Child silent([](ChildLink& l) { other_application(l, 0); });
    Child wrong([](ChildLink& l) {
        other_application(l, static_cast<LRESULT>(RegisterWindowMessageA(kInstance)) + 1);
    });
    ASSERT_EQ(silent.wait(), 'r');
    ASSERT_EQ(wrong.wait(), 'r');
    Child first([](ChildLink& l) { running_copy(l, true); });
    ASSERT_EQ(first.wait(), 'r');

    HANDLE mutex = CreateMutexA(nullptr, FALSE, kInstance);
    EXPECT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The two decoys and the running copy, one window each.
    EXPECT_EQ(foreign_top_levels().size(), 3u);

    Handshake h;
    EXPECT_GE(h.query, 0xC000u);
    const HWND found = h.find();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(dw::session::foreign_pid(found), first.pid());

    EXPECT_TRUE(IsWindow(found));
    EXPECT_TRUE(IsIconic(found));
    // 0x100 plus 1 for minimised: not active, and the user time still 0.
    EXPECT_EQ(report_of(found), 0x101);
    // Started by a launcher at 4321 on the desktop's clock: the running copy
    // activates for that launch.
    dw::display::current().note_user_time(4321);
    // Activation and restoring are separate steps, as on the desktop: the state is asked again
    // after the activation, and the window is restored if it is still minimised.
    SetForegroundWindow(found);
    if (IsIconic(found))
        ShowWindow(found, SW_RESTORE);
    EXPECT_FALSE(IsIconic(found));
    // 0x100 plus 2 for active, with the minimised bit gone and the noted time from bit 16 up.
    EXPECT_EQ(report_of(found), 0x102 | LRESULT{4321} << 16)
        << "restored and active, at the launch's time";
    CloseHandle(mutex);
}

TEST(SessionHandshake, AHungCopyDelaysTheSecondByTheTimeOutAtMost) {
    Child hung([](ChildLink& l) {
        const UINT query = RegisterWindowMessageA(kInstance);
        make_window("Dyewell", [=](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            return msg == query ? query : 0;
        });
        // Pumps once, then stops: busy, not idle in its message wait.
        MSG m;
        // PM_NOREMOVE looks at the queue without taking a message out.
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
        // Publishes the window, as announce_ready would do, but with note_pumped called before the
        // signal. The l.wait() further down then blocks the process, so nothing answers the query
        // until the test signals.
        dw::session::wait_fds();
        dw::session::note_pumped();
        l.signal();
        l.wait();
        run_message_loop();
    });
    ASSERT_EQ(hung.wait(), 'r');
    const std::vector<HWND> windows = foreign_top_levels();
    ASSERT_EQ(windows.size(), 1u);
    const HWND w = windows[0];
    const UINT query = RegisterWindowMessageA(kInstance);

    // Not yet hung in the system's eyes: the whole time-out is waited, no more.
    auto start = steady_clock::now();
    // A recognisable value, so that a reply written in spite of the time-out would show.
    DWORD_PTR reply = 1234;
    EXPECT_EQ(SendMessageTimeoutA(w, query, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 200, &reply), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    // One millisecond of slack below the 200 ms allows for rounding in the clocks.
    EXPECT_GE(elapsed_ms(start), 199.0);
    EXPECT_EQ(reply, 1234u) << "no reply is made up";
    // The search runs into its own time-out at this window, so find() has nothing to return.
    Handshake h;
    EXPECT_EQ(h.find(), nullptr) << "a hung copy is passed over";

    // Five seconds later (on the session clock) it counts as hung: no wait at all.
    dw::session::seams::set_clock_offset_ms(6000);
    start = steady_clock::now();
    // The 30 s time-out and the 5 s bound lie far apart on purpose: a sender that really waited
    // would miss the bound even on a slow machine.
    EXPECT_EQ(SendMessageTimeoutA(w, query, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 30000, &reply), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_LT(elapsed_ms(start), 5000.0) << "returned at once, far inside its 30 s time-out";
    EXPECT_TRUE(IsWindow(w)) << "a hung process's windows are still listed";
    // Without SMTO_ABORTIFHUNG the time-out still holds.
    start = steady_clock::now();
    // The clock offset is still set, so the process still counts as hung here; leaving out the
    // flag is the one thing that makes the sender wait.
    EXPECT_EQ(SendMessageTimeoutA(w, query, 0, 0, SMTO_BLOCK, 100, &reply), 0);
    EXPECT_GE(elapsed_ms(start), 99.0);
    dw::session::seams::set_clock_offset_ms(0);

    // Once it pumps again, it answers, having dropped the requests it was too late for.
    hung.signal();
    // The signal ends the child's l.wait() and it enters its message loop. The 5 s give it time to
    // get there.
    EXPECT_NE(SendMessageTimeoutA(w, query, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 5000, &reply), 0);
    EXPECT_EQ(reply, query);
}

TEST(SessionHandshake, AKilledCopyFreesTheNameAndLeavesNothingBehind) {
    // Held by pointer so that the child can be killed in the middle of the test.
    auto first = std::make_unique<Child>([](ChildLink& l) { running_copy(l, false); });
    ASSERT_EQ(first->wait(), 'r');
    // Copied now, because the socket and page are looked up by pid after the Child object is gone.
    const pid_t pid = first->pid();
    Handshake h;
    const HWND found = h.find();
    ASSERT_NE(found, nullptr);
    // Closed again right after the check, so that this process does not itself keep the name taken
    // once the copy is killed.
    HANDLE probe = CreateMutexA(nullptr, FALSE, kInstance);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(probe);

    first.reset(); // SIGKILL: no clean-up of its own
    // The Child's destructor has reaped the process by now, so the outcome does not depend on how
    // fast it dies.
    HANDLE mine = CreateMutexA(nullptr, FALSE, kInstance);
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name is free again";
    EXPECT_TRUE(foreign_top_levels().empty());
    EXPECT_FALSE(IsWindow(found));
    DWORD_PTR reply = 0;
    // The handle found earlier is stale: the send must fail because the window is gone, not
    // because the 200 ms ran out.
    EXPECT_EQ(SendMessageTimeoutA(found, h.query, 0, 0, SMTO_BLOCK, 200, &reply), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    // Its socket and page are gone from the session directory.
    auto dir = dw::session::prepare_session_dir(dw::session::dir_request_from_environment());
    ASSERT_TRUE(dir);
    const std::string prefix = "proc-" + std::to_string(pid) + "-";
    DIR* d = ::opendir(dir->c_str());
    ASSERT_NE(d, nullptr);
    // rfind with start 0 returns 0 exactly when the name begins with the prefix, so each remaining
    // entry must give something else.
    while (dirent* e = ::readdir(d))
        EXPECT_NE(std::string(e->d_name).rfind(prefix, 0), 0u) << e->d_name;
    ::closedir(d);
    CloseHandle(mine);
}

TEST(SessionHandshake, TheRunningCopyAnswersWhileInAModalLoop) {
    Child first([](ChildLink& l) {
        const UINT query = RegisterWindowMessageA(kInstance);
        const UINT depth_query = RegisterWindowMessageA("dyewell-test-depth");
        // Static, so that the lambda changes the variable itself; its by-value captures are
        // read-only copies.
        static int depth = 0;
        HWND w = make_window("Dyewell", [=](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
            if (msg == query)
                return query;
            if (msg == depth_query)
                return 0x100 + depth;
            if (msg == WM_APP) {
                // A modal loop of its own, as an options dialog would run.
                ++depth;
                // Ready is announced from inside the nested call, so the test cannot ask before
                // the modal loop has been entered.
                announce_ready(l);
                run_message_loop();
            }
            return 0;
        });
        // Posted, not sent: the message is dispatched by the outer loop, so the modal loop really
        // runs nested in it.
        PostMessageA(w, WM_APP, 0, 0);
        run_message_loop();
    });
    ASSERT_EQ(first.wait(), 'r');
    Handshake h;
    const HWND found = h.find();
    ASSERT_NE(found, nullptr);
    DWORD_PTR depth = 0;
    EXPECT_TRUE(SendMessageTimeoutA(found, RegisterWindowMessageA("dyewell-test-depth"), 0, 0,
                                    SMTO_BLOCK, 2000, &depth));
    // 0x100 plus a depth of 1. An answer from the outer loop alone would have been 0x100.
    EXPECT_EQ(depth, 0x101u) << "answered from inside the modal loop";
}

// The peer's answer depends on whether the sender can answer a question while it waits itself, so
// the one number that comes back shows how the wait behaved.
TEST(SessionHandshake, OnlySmtoBlockKeepsTheSenderFromAnsweringMeanwhile) {
    // The child answers a ping by asking the sender's own window first.
    const UINT ping = RegisterWindowMessageA("dyewell-test-ping");
    const UINT echo = RegisterWindowMessageA("dyewell-test-echo");
    Child peer([&](ChildLink& l) {
        make_window("Peer", [&](HWND, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
            if (msg != ping)
                return 0;
            DWORD_PTR r = 0;
            // The LPARAM carries the sender's window in the form in which another process can
            // address it.
            const HWND sender = reinterpret_cast<HWND>(static_cast<uintptr_t>(lp));
            // 300 ms is well below the sender's 5000 ms, so the peer can still report the failed
            // echo as -1 before the outer call times out.
            if (!SendMessageTimeoutA(sender, echo, 0, 0, SMTO_NORMAL, 300, &r))
                return -1;
            // The sender's window answers 7, so a successful round trip gives 1007.
            return static_cast<LRESULT>(1000 + r);
        });
        announce_ready(l);
        run_message_loop();
    });
    ASSERT_EQ(peer.wait(), 'r');
    HWND mine = make_window(
        "Sender", [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == echo ? 7 : 0; });
    dw::session::wait_fds(); // publish it
    const std::vector<HWND> windows = foreign_top_levels();
    ASSERT_EQ(windows.size(), 1u);
    // The plain handle means something in this process alone; combined with the pid it can be used
    // by the peer.
    const LPARAM me = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(
        dw::session::make_foreign_handle(::getpid(), reinterpret_cast<uintptr_t>(mine))));

    DWORD_PTR r = 0;
    EXPECT_TRUE(SendMessageTimeoutA(windows[0], ping, 0, me, SMTO_NORMAL, 5000, &r));
    EXPECT_EQ(static_cast<LRESULT>(r), 1007) << "the sender answered the echo while waiting";
    // The call itself still succeeds, because the peer replies once its echo has timed out. The -1
    // in the result is what shows that the sender did not answer in between.
    EXPECT_TRUE(SendMessageTimeoutA(windows[0], ping, 0, me, SMTO_BLOCK, 5000, &r));
    EXPECT_EQ(static_cast<LRESULT>(r), -1) << "with SMTO_BLOCK the echo waited in vain";
    DestroyWindow(mine);
}

TEST(SessionHandshake, CallersThatHoldEveryConnectionDoNotHideTheRunningCopy) {
    Child first([](ChildLink& l) { running_copy(l, false); });
    ASSERT_EQ(first.wait(), 'r');
    // Another process of the user connects, asks once so that it is surely
    // accepted, and keeps the connection: first as many as are served at
    // once, then a flood of three times as many more.
    Child holder([&](ChildLink& l) {
        // first is the fork's copy of the object. The child leaves through _exit, so the copy's
        // destructor does not run and cannot kill the running copy.
        const std::string socket = socket_of(first.pid());
        // Declared outside the loop over the waves: the descriptors of the first wave stay open
        // during the second, so up to four times kMaxConnections are held on this side.
        std::vector<Fd> held;
        uint32_t seq = 0;
        for (size_t wave : {dw::session::kMaxConnections, 3 * dw::session::kMaxConnections}) {
            for (size_t i = 0; i < wave; ++i) {
                Fd fd = connect_raw(socket);
                const auto p = dw::session::encode(request_to(first.pid(), ++seq));
                if (::send(fd.get(), p.data(), p.size(), MSG_NOSIGNAL) != ssize_t(p.size()))
                    ::_exit(4);
                // Waits until the server has reacted, without reading the reply. The next
                // connection is opened only after that, so the server meets them one after
                // another.
                pollfd answer{fd.get(), POLLIN, 0};
                if (::poll(&answer, 1, 60000) != 1)
                    ::_exit(5);
                held.push_back(std::move(fd));
            }
            // Keeps the connections open while the test searches, and starts the next wave when
            // the test signals.
            l.signal();
            l.wait();
        }
    });
    // Each round searches with a new Handshake while the holder is waiting, so the server is under
    // pressure for the whole search.
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE(wave == 0 ? "every connection held" : "after a flood");
        ASSERT_EQ(holder.wait(), 'r');
        Handshake h;
        const HWND found = h.find();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(dw::session::foreign_pid(found), first.pid());
        holder.signal();
    }
}

TEST(SessionHandshake, ASessionDirectoryThatCannotBeSharedDoesNotEndSingleInstance) {
    // What the copies find where their session directory should be.
    const struct {
        // make puts the obstacle at dir; theirs is a directory for it to point to, which the
        // second row does not need.
        const char* what;
        void (*make)(const std::string& dir, const std::string& theirs);
    } found[] = {
        {"a link planted by someone else",
         [](const std::string& d, const std::string& t) {
             ASSERT_EQ(::symlink(t.c_str(), d.c_str()), 0);
         }},
        {"the user's own directory, readable by all",
         [](const std::string& d, const std::string&) { ASSERT_EQ(::mkdir(d.c_str(), 0755), 0); }},
    };
    for (const auto& row : found) {
        SCOPED_TRACE(row.what);
        // New directories for each row, so that nothing a previous pair of copies left behind can
        // help the next one.
        TempDir runtime, cache, theirs;
        row.make(runtime / "dyewell", theirs.path());
        // Called in the children alone, so the environment of the test program stays as it is.
        // Both copies get the same two places and must arrive at the same replacement by
        // themselves.
        auto in_place = [&] {
            ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
            ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
        };
        Child first([&](ChildLink& l) {
            in_place();
            running_copy(l, false);
        });
        ASSERT_EQ(first.wait(), 'r');
        Child second([&](ChildLink& l) {
            in_place();
            CreateMutexA(nullptr, FALSE, kInstance);
            // Read at once, because the calls made by the Handshake may change the last error.
            const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
            Handshake h;
            const HWND found = h.find();
            l.send(existed);
            // 0 stands for no window found, and cannot equal the pid of the running copy.
            l.send(found ? dw::session::foreign_pid(found) : pid_t{0});
        });
        // Received in the order and with the types the child sent, since the pipe carries bare
        // bytes.
        EXPECT_TRUE(second.receive<bool>());
        EXPECT_EQ(second.receive<pid_t>(), first.pid());
    }
}

TEST(SessionHandshake, WithoutASessionTheUserIsToldOnceThatSingleInstanceIsOff) {
    TempDir runtime, home, theirs;
    // Blocks both places a session directory could go: the runtime entry is a link, and the cache
    // path is a plain file in which no directory can be made.
    ASSERT_EQ(::symlink(theirs.path().c_str(), (runtime / "dyewell").c_str()), 0);
    dw::test::write_file(home / "cache", "not a directory");
    const std::string said = home / "stderr";
    Child alone([&](ChildLink& l) {
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        // Standard error is redirected before the session starts, so that the message lands in a
        // file the parent can read.
        const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        dw::session::ensure_started();
        // Everything still works within the process, and nothing more is said.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, kInstance);
        const bool created = mutex && GetLastError() == ERROR_SUCCESS;
        const bool registered = RegisterWindowMessageA("dyewell-test-alone") != 0;
        make_window("Alone", {});
        l.signal(created && registered ? 'y' : 'n');
    });
    ASSERT_EQ(alone.wait(), 'y');
    // The child is reaped here, so the file is complete and no longer changes when it is read.
    alone.kill();
    std::vector<std::string> lines;
    std::istringstream text(dw::test::read_file(said));
    for (std::string line; std::getline(text, line);)
        if (!line.starts_with("[")) // trace lines, when DYEWELL_TRACE asks for them
            lines.push_back(line);
    // The mutex, the message and the window all came after the failed start, and none of them
    // added a line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("single instance is off"), std::string::npos) << lines[0];
    // The path operator joins the directory with the whole text, which gives the full path of the
    // entry followed by the reason in one search string.
    EXPECT_NE(lines[0].find(runtime / "dyewell is a symbolic link"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(home / "cache"), std::string::npos) << lines[0];
}

TEST(SessionHandshake, AStartThatHasNotLockedItsPageYetIsNotTakenForDead) {
    // A process that has just made its page and not yet locked it, and one
    // that died at that point.
    Child starting([](ChildLink& l) {
        // Does nothing but stay alive, so that its pid belongs to a running process until the end
        // of the test.
        l.signal();
        l.wait();
    });
    ASSERT_EQ(starting.wait(), 'r');
    // Ended and reaped before its pid is used, so the pid stands for a process that is gone.
    const pid_t dead = fork_child([] { return 0; });
    wait_child(dead);
    TempDir runtime;
    Child newcomer([&](ChildLink& l) {
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // The directory is prepared by hand so that both files are already there when
        // ensure_started runs.
        const auto dir =
            dw::session::prepare_session_dir(dw::session::dir_request_from_environment());
        // The two files are both empty and unlocked. What sets them apart is the pid in the name:
        // one process is running, the other has ended.
        const std::string live = *dir + "/.new-proc-" + std::to_string(starting.pid()) + "-01";
        const std::string left = *dir + "/.new-proc-" + std::to_string(dead) + "-02";
        dw::test::write_file(live, "");
        dw::test::write_file(left, "");
        dw::session::ensure_started();
        // 'y' needs both halves: the live process's page is kept and the dead one's is removed.
        // Clearing away everything, or nothing, would give 'n'.
        l.signal(file_exists(live) && !file_exists(left) ? 'y' : 'n');
    });
    EXPECT_EQ(newcomer.wait(), 'y');
}
