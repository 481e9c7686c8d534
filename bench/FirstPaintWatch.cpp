/*
 * Measures when a program's first window reaches the screen, by talking to the X server directly
 * over XCB. The constructor connects and checks for DAMAGE, and any problem it finds is left in
 * m_problem. It also asks for creation notices on the root window. waitForFirstPaint then puts a
 * damage watch on each window created after that and reads the window's title when it is first
 * drawn. It returns the time to the first drawing whose title matches. On timeout, or when the
 * watched child process exits first, it returns -1. Damage objects live only for the length of one
 * wait.
 */
#include "FirstPaintWatch.h"

#include <QList>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <utility>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // An empty reply stands for "no such atom", and XCB_ATOM_NONE is returned.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // XCB replies are malloc'd and owned by the caller. free(nullptr) does nothing.
    free(reply);
    return atom;
}

bool childEnded(pid_t child)
{
    siginfo_t info{};
    // WNOWAIT leaves the child for the caller to reap with its resource usage.
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child;
}

} // namespace

FirstPaintWatch::FirstPaintWatch()
{
    int screenNumber = 0;
    // A null display name means the DISPLAY variable decides. The screen number comes back here
    // and picks the root window below.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        m_problem = "no X display (run under xvfb-run -a)";
        return;
    }
    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        m_problem = "the X server has no DAMAGE extension";
        return;
    }
    // Extension events are numbered from the extension's first event code, so this is the code
    // that DAMAGE notifies arrive with.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The DAMAGE extension expects a client to announce its version before it makes other
    // requests. The reply itself is not needed.
    free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1),
                                        nullptr));

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // Steps the screen iterator forward to the screen named by the display.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure notify on the root makes the server send a CreateNotify for every new top-level
    // window.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

FirstPaintWatch::~FirstPaintWatch()
{
    xcb_disconnect(m_connection);
}

double FirstPaintWatch::monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

QByteArray FirstPaintWatch::titleOf(unsigned window)
{
    static const xcb_atom_t utf8 = internAtom(m_connection, "UTF8_STRING");
    static const xcb_atom_t netName = internAtom(m_connection, "_NET_WM_NAME");
    // The UTF-8 _NET_WM_NAME is tried first, then the older WM_NAME of any type. The first title
    // that is not empty wins.
    const std::pair<xcb_atom_t, xcb_atom_t> names[] = {{netName, utf8},
                                                       {XCB_ATOM_WM_NAME, XCB_ATOM_ANY}};
    for (const auto& [property, type] : names) {
        // The length counts 4-byte units, so titles are read up to 1,024 bytes.
        const auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        QByteArray title;
        if (reply)
            title = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        free(reply);
        if (!title.isEmpty())
            return title;
    }
    return {};
}

double FirstPaintWatch::waitForFirstPaint(const QByteArray& title, double startMs, pid_t child,
                                          int timeoutMs)
{
    QList<xcb_damage_damage_t> damages;
    const auto forget = [&] {
        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(m_connection, damage);
        xcb_flush(m_connection);
    };
    pollfd connection{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (monotonicMs() - startMs < timeoutMs) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            // The child is checked only when no event is waiting, so events already queued are
            // handled first.
            if (childEnded(child))
                break;
            // Sleeps up to 20 ms or until the connection has data, then checks the time limit
            // again.
            poll(&connection, 1, 20);
            continue;
        }
        // The time is taken as the event is read, before titleOf's round trips to the server, so
        // those don't add to the measured time.
        const double seenMs = monotonicMs();
        // The top bit marks events sent by clients and is masked off before the type is compared.
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Every new top-level window is watched; its title is known by its first drawing.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, damage, created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(m_connection);
            damages.append(damage);
        } else if (type == m_damageEvent) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (titleOf(damaged->drawable) == title) {
                free(event);
                // Every damage object made during this wait is destroyed before returning, on both
                // the found path and the timeout path.
                forget();
                return seenMs - startMs;
            }
        }
        free(event);
    }
    forget();
    return -1;
}
