// The X11 backend's contract where shell scripts cannot reach: waiting and
// waking, bad arguments, and a connection that dies under the program. Each
// test runs on an Xvfb of its own.
#include "display/x11.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace dw::display;

// An Xvfb on a display number it picks itself (-displayfd).
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",  "0",
                              "320x240x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ))
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (m_pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~Xvfb() { stop(); }
    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    const std::string& name() const { return m_name; }

  private:
    pid_t m_pid = -1;
    std::string m_name;
};

class X11Backend : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_server.name().empty()) << "Xvfb did not start";
        m_display = create_x11_display(m_server.name().c_str());
        ASSERT_TRUE(m_display);
    }
    static int64_t ms_since(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - t)
            .count();
    }
    void drain() {
        Event e;
        while (m_display->next_event(e)) {
        }
    }

    Xvfb m_server;
    std::unique_ptr<Display> m_display;
};

// The colour of a snapshot's pixel, without the server's top byte.
uint32_t pixel_of(const ScreenSnapshot& s, int x, int y) {
    return s.pixels.pixels[static_cast<size_t>(y) * s.pixels.stride + x] & 0xFFFFFF;
}

TEST_F(X11Backend, NoServerMeansNoDisplay) {
    EXPECT_EQ(create_x11_display(":4095"), nullptr);
}

TEST_F(X11Backend, WaitEndsOnWakeExtraFdOrTimeout) {
    drain();
    // wake() from another thread ends a wait without a time-out.
    auto start = std::chrono::steady_clock::now();
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_display->wake();
    });
    m_display->wait(10000, {});
    waker.join();
    EXPECT_LT(ms_since(start), 5000);
    // A wake that comes before the wait is not lost: the wait returns at once
    // (and takes it, so the waits below start afresh).
    m_display->wake();
    start = std::chrono::steady_clock::now();
    m_display->wait(10000, {});
    EXPECT_LT(ms_since(start), 5000);

    // A readable extra descriptor ends it too.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    start = std::chrono::steady_clock::now();
    const int extra[] = {fds[0]};
    m_display->wait(10000, extra);
    EXPECT_LT(ms_since(start), 5000);
    close(fds[0]);
    close(fds[1]);

    // Nothing happening: the time-out passes, and no event is made up.
    start = std::chrono::steady_clock::now();
    m_display->wait(50, {});
    EXPECT_GE(ms_since(start), 40);
    Event e;
    EXPECT_FALSE(m_display->next_event(e));
    EXPECT_GE(m_display->now_ms(), 1u);
}

// A launcher's id is the program's alone: the programs it starts do not
// inherit it. Its time is the user's time of the launch; ids a launcher
// would not make are dropped.
TEST_F(X11Backend, TheLaunchIdLeavesTheEnvironmentAndItsTimeIsTheUsers) {
    struct Case {
        const char* id;
        uint32_t time;
    } cases[] = {
        {"panel-42-host-dyewell-0_TIME98765", 98765},
        {"a_TIME1_TIME4294967295", 4294967295u},
        {"no-time", 0},
        {"_TIME4294967296", 0},
        {"bad\x01id_TIME5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ::setenv("DESKTOP_STARTUP_ID", c.id, 1);
        auto d = create_x11_display(m_server.name().c_str());
        ASSERT_TRUE(d);
        EXPECT_EQ(::getenv("DESKTOP_STARTUP_ID"), nullptr);
        EXPECT_EQ(d->user_time(), c.time);
    }
}

TEST_F(X11Backend, BadArgumentsFailQuietly) {
    const SurfaceId unknown = 999;
    m_display->show_surface(unknown, true);
    m_display->move_surface(unknown, {0, 0, 10, 10});
    m_display->restack_surface(unknown, true, 12345);
    m_display->set_title(unknown, "x");
    m_display->activate_surface(unknown);
    m_display->iconify_surface(unknown);
    m_display->restore_surface(unknown);
    m_display->destroy_surface(unknown);
    m_display->set_cursor(unknown, Cursor::Hand);
    EXPECT_FALSE(m_display->grab_pointer(unknown));
    uint32_t px[4] = {1, 2, 3, 4};
    m_display->present(unknown, {px, 2, 2, 2}, {0, 0, 2, 2});

    EXPECT_FALSE(m_display->read_rect({0, 0, 2, 2}, nullptr, 2));
    EXPECT_FALSE(m_display->read_rect({0, 0, 2, 2}, px, 1));        // stride below the width
    EXPECT_FALSE(m_display->read_rect({5, 5, 5, 9}, px, 2));        // empty
    EXPECT_FALSE(m_display->register_hotkey(1, kModControl, 0));    // no such key
    EXPECT_FALSE(m_display->register_hotkey(1, kModControl, 0xFF)); // no keysym
    m_display->unregister_hotkey(42);

    // A surface of no size exists but shows nothing; presents past its
    // buffer are clipped.
    SurfaceParams p;
    p.rect = {10, 10, 10, 10};
    const SurfaceId empty = m_display->create_surface(p);
    EXPECT_NE(empty, kNoSurface);
    m_display->show_surface(empty, true);
    m_display->present(empty, {px, 2, 2, 2}, {-5, -5, 50, 50});
    p.rect = {20, 20, 22, 22};
    const SurfaceId small = m_display->create_surface(p);
    m_display->show_surface(small, true);
    const uint32_t colours[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    m_display->present(small, {colours, 2, 2, 2}, {-5, -5, 50, 50});
    uint32_t back[4] = {};
    ASSERT_TRUE(m_display->read_rect({20, 20, 22, 22}, back, 2));
    EXPECT_EQ(std::vector<uint32_t>(back, back + 4), std::vector<uint32_t>(colours, colours + 4));
    m_display->destroy_surface(small);
    m_display->destroy_surface(small);
    m_display->destroy_surface(empty);
}

// A look for events that finds nothing on the socket must still see what
// Xlib read while it waited for a reply: the motion that a warp into the
// window made comes before the answer to the pointer query after it. And
// the position a message carries is the last one learnt, without a query.
TEST_F(X11Backend, EventsReadWithAReplyAreSeenWithoutAWait) {
    SurfaceParams p;
    p.rect = {10, 10, 110, 110};
    const SurfaceId id = m_display->create_surface(p);
    m_display->show_surface(id, true);
    std::vector<uint32_t> px(100 * 100, 0x336699);
    m_display->present(id, {px.data(), 100, 100, 100}, {0, 0, 100, 100});
    for (int i = 0; i < 200 && m_display->read_pixel({50, 50}) != 0x336699; ++i)
        drain();
    ASSERT_EQ(m_display->read_pixel({50, 50}), 0x336699u);

    m_display->warp_pointer({200, 200});
    EXPECT_EQ(m_display->pointer_position(), (Point{200, 200}));
    drain();
    EXPECT_EQ(m_display->last_pointer_position(), (Point{200, 200}));

    for (const Point to : {Point{50, 60}, Point{70, 40}}) {
        m_display->warp_pointer(to);
        ASSERT_EQ(m_display->pointer_position(), to); // the round trip
        bool seen = false;
        Event e;
        while (m_display->next_event(e))
            seen = seen || (e.type == EventType::PointerMove && e.x == to.x && e.y == to.y);
        EXPECT_TRUE(seen) << to.x << "," << to.y;
    }
    // The server reports the motion of a warp: the backend learns the
    // position from it as from its own query.
    m_display->warp_pointer({60, 60});
    Event e;
    for (int i = 0; i < 200 && !(e.type == EventType::PointerMove && e.x == 60); ++i)
        if (!m_display->next_event(e))
            m_display->wait(10, {});
    EXPECT_EQ(m_display->last_pointer_position(), (Point{60, 60}));
    m_display->destroy_surface(id);
}

TEST_F(X11Backend, ASnapshotStaysAsTakenWhileHeldAndPreparedMemoryIsReused) {
    SurfaceParams p;
    p.rect = {10, 10, 60, 60};
    const SurfaceId id = m_display->create_surface(p);
    m_display->show_surface(id, true);
    std::vector<uint32_t> px(50 * 50);
    auto paint = [&](uint32_t rgb) {
        std::fill(px.begin(), px.end(), rgb);
        m_display->present(id, {px.data(), 50, 50, 50}, {0, 0, 50, 50});
        // The server shows it once a read returns it (a round trip each).
        for (int i = 0; i < 200 && m_display->read_pixel({30, 30}) != rgb; ++i)
            drain();
        ASSERT_EQ(m_display->read_pixel({30, 30}), rgb);
    };
    paint(0xCC2200);

    m_display->prepare_snapshots(true);
    auto first = m_display->snapshot_screen();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixels.width, 320);
    EXPECT_EQ(first->pixels.height, 240);
    EXPECT_EQ(pixel_of(*first, 30, 30), 0xCC2200u);

    paint(0x0044AA);
    auto second = m_display->snapshot_screen();
    ASSERT_TRUE(second);
    EXPECT_EQ(pixel_of(*second, 30, 30), 0x0044AAu);
    EXPECT_EQ(pixel_of(*first, 30, 30), 0xCC2200u) << "a held snapshot changed";

    // Once let go, the kept image serves the next snapshot.
    const uint32_t* kept = second->pixels.pixels;
    first.reset();
    second.reset();
    auto third = m_display->snapshot_screen();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixels.pixels, kept);
    EXPECT_EQ(pixel_of(*third, 30, 30), 0x0044AAu);

    // Not wanted any more: the held one lives on, later ones are fresh.
    m_display->prepare_snapshots(false);
    EXPECT_EQ(pixel_of(*third, 30, 30), 0x0044AAu);
    third.reset();
    auto fourth = m_display->snapshot_screen();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(pixel_of(*fourth, 30, 30), 0x0044AAu);
    m_display->destroy_surface(id);
}

TEST_F(X11Backend, LostConnectionIsReportedOnceAndEverythingFailsQuietly) {
    SurfaceParams p;
    p.rect = {10, 10, 60, 60};
    const SurfaceId id = m_display->create_surface(p);
    m_display->show_surface(id, true);
    m_display->publish_clipboard("text");
    ASSERT_TRUE(m_display->register_hotkey(1, kModControl | kModAlt, 'P'));
    drain();
    // A snapshot that outlives the connection stays readable and is freed
    // without the server.
    auto held = m_display->snapshot_screen();
    ASSERT_TRUE(held);
    const uint32_t corner = m_display->read_pixel({0, 0});
    m_server.stop();

    // The loss shows at the next use of the connection.
    Event e;
    bool lost = false;
    for (int i = 0; i < 100 && !lost; ++i) {
        m_display->wait(100, {});
        while (m_display->next_event(e))
            lost = lost || e.type == EventType::DisplayLost;
        m_display->read_pixel({0, 0});
    }
    ASSERT_TRUE(lost);
    EXPECT_FALSE(m_display->next_event(e));

    std::vector<uint32_t> px(50 * 50, 1);
    m_display->present(id, {px.data(), 50, 50, 50}, {0, 0, 50, 50});
    m_display->move_surface(id, {0, 0, 70, 70});
    EXPECT_EQ(m_display->read_pixel({1, 1}), kNoPixel);
    EXPECT_FALSE(m_display->read_rect({0, 0, 50, 50}, px.data(), 50));
    EXPECT_EQ(m_display->snapshot_screen(), nullptr);
    m_display->prepare_snapshots(true);
    EXPECT_EQ(pixel_of(*held, 0, 0), corner);
    held.reset();
    EXPECT_EQ(m_display->create_surface(p), kNoSurface);
    EXPECT_FALSE(m_display->register_hotkey(2, kModControl, 'Q'));
    EXPECT_EQ(m_display->read_clipboard(), std::nullopt);
    EXPECT_EQ(m_display->work_area(), m_display->screen_rect());
    EXPECT_EQ(m_display->dpi(), 96);
    m_display->shutdown();
    m_display->destroy_surface(id);
    m_display.reset();
}

} // namespace
