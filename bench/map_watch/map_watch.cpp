// map_watch CAPTION PROGRAM [ARG...]
//
// Starts PROGRAM and prints one line: the milliseconds from its start (the spawn that
// execs it) to the X server's MapNotify of a top-level window captioned CAPTION, and the
// program's peak resident memory in kB (ru_maxrss of wait4, what /usr/bin/time -f %M
// shows). The program is given half a second after the map to draw, then ended.
//
// For an X server without a window manager: there, top-level windows are children of
// the root, and the root's SubstructureNotify reports their maps.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto MapTimeout = std::chrono::seconds(30);
constexpr auto DrawTime = std::chrono::milliseconds(500);
constexpr int PollMilliseconds = 10;

struct FreeDeleter
{
    void operator()(void *pointer) const noexcept { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t *connection, std::string_view name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()),
                                        name.data());
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Atoms
{
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
};

// The caption as _NET_WM_NAME (UTF-8) gives it; WM_NAME only if that is missing.
std::string caption(xcb_connection_t *connection, xcb_window_t window, const Atoms &atoms)
{
    const std::pair<xcb_atom_t, xcb_atom_t> properties[] = {
        {atoms.netWmName, atoms.utf8String},
        {xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_GET_PROPERTY_TYPE_ANY}},
    };
    for (const auto &[property, type] : properties) {
        const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 256);
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply || reply->format != 8)
            continue;
        const int length = xcb_get_property_value_length(reply.get());
        if (length > 0)
            return {static_cast<const char *>(xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(length)};
    }
    return {};
}

int fail(const char *what)
{
    std::fprintf(stderr, "map_watch: %s\n", what);
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: map_watch CAPTION PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    const std::string_view wanted = argv[1];

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return fail("cannot connect to the X server");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the subscription is in force before the program starts.
    const Reply<xcb_generic_error_t> refused(xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask)));
    if (refused)
        return fail("cannot watch the root window");
    const Atoms atoms{internAtom(connection, "_NET_WM_NAME"),
                      internAtom(connection, "UTF8_STRING")};

    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
        return fail("cannot start the program");

    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    std::optional<Clock::time_point> mapped;
    while (!mapped) {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            // The time is taken before the caption is asked for, which costs a round trip.
            const auto received = Clock::now();
            const Reply<xcb_generic_event_t> event(raw);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (caption(connection, map->window, atoms) == wanted) {
                mapped = received;
                break;
            }
        }
        if (mapped)
            break;
        if (xcb_connection_has_error(connection) != 0)
            return fail("lost the X server");
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return fail("the program ended before its window was mapped");
        if (Clock::now() - started > MapTimeout) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return fail("no window with that caption was mapped");
        }
        poll(&descriptor, 1, PollMilliseconds);
    }

    std::this_thread::sleep_for(DrawTime);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return fail("lost the program");
    xcb_disconnect(connection);

    const double milliseconds =
        std::chrono::duration<double, std::milli>(*mapped - started).count();
    std::printf("%.2f %ld\n", milliseconds, usage.ru_maxrss);
    return EXIT_SUCCESS;
}
