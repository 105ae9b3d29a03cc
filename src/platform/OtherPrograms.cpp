/*
 * Implements the desktop seam on Qt's own X11 connection through xcb: startDetached hands the
 * program to QProcess, topLevelWindows reads each screen root's _NET_CLIENT_LIST and fetches every
 * listed window's title, and activate sends the window manager a _NET_ACTIVE_WINDOW request.
 * Without an X11 connection or a client list the window calls give false or nullopt. otherPrograms
 * returns whatever setOtherPrograms installed, else the real implementation.
 */
#include "platform/OtherPrograms.h"

#include <QGuiApplication>
#include <QProcess>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

OtherProgramsSeam* g_seam = nullptr;

// xcb replies are malloc'd and freed by the caller.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
// Every reply below is held in a Reply, so it is freed on each return and continue.
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// Qt's own connection to the X server, or none on another platform.
xcb_connection_t* x11Connection() {
    // Null under a plain QCoreApplication, which has no native X11 interface to ask.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // With only_if_exists 0 the server creates a missing atom, so XCB_ATOM_NONE here means the
    // request itself failed.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Long enough for any title or client list, in 32-bit units.
constexpr uint32_t kPropertyLength = 1u << 20;

QString titleFrom(xcb_get_property_reply_t* reply, xcb_atom_t utf8) {
    // Only 8-bit properties are read as text; a UTF8_STRING reply decodes as UTF-8, any other type
    // as Latin-1.
    if (!reply || reply->format != 8) return QString();
    const char* bytes = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    return reply->type == utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
}

} // namespace

bool SystemPrograms::startDetached(const QString& program, const QString& workingFolder) {
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(workingFolder);
    // The child is started detached, so it keeps running after this QProcess object goes away.
    return process.startDetached();
}

std::optional<QList<DesktopWindow>> SystemPrograms::topLevelWindows() {
    xcb_connection_t* c = x11Connection();
    if (!c) return std::nullopt;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Only the client-list atom is required; without the name atoms the title lookups come back
    // empty.
    if (clientList == XCB_ATOM_NONE) return std::nullopt;

    // Set once any root answers with a proper window list; an empty list still counts, giving an
    // empty result rather than nullopt.
    bool listed = false;
    QList<DesktopWindow> windows;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem; xcb_screen_next(&roots)) {
        const Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
            c, xcb_get_property(c, 0, roots.data->root, clientList, XCB_ATOM_WINDOW, 0, kPropertyLength),
            nullptr));
        // Skips roots whose client list is absent or malformed; a missing property replies with
        // type NONE.
        if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32) continue;
        listed = true;
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        // The value length is in bytes, so 12 bytes hold three 4-byte window ids.
        const int count = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_window_t));

        // Every title asked for at once, then read in order: one round trip, not one per window.
        std::vector<xcb_get_property_cookie_t> wide, narrow;
        for (int i = 0; i < count; ++i) {
            wide.push_back(xcb_get_property(c, 0, ids[i], netWmName, utf8, 0, kPropertyLength));
            narrow.push_back(xcb_get_property(c, 0, ids[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                              kPropertyLength));
        }
        for (int i = 0; i < count; ++i) {
            const Reply<xcb_get_property_reply_t> w(xcb_get_property_reply(c, wide[i], nullptr));
            const Reply<xcb_get_property_reply_t> n(xcb_get_property_reply(c, narrow[i], nullptr));
            QString title = titleFrom(w.get(), utf8);
            // _NET_WM_NAME wins; WM_NAME is used when it is missing or empty, and a window with
            // neither is listed with an empty title.
            if (title.isEmpty()) title = titleFrom(n.get(), utf8);
            windows.append({ids[i], title});
        }
    }
    if (!listed) return std::nullopt;
    return windows;
}

bool SystemPrograms::activate(quint64 handle) {
    xcb_connection_t* c = x11Connection();
    if (!c) return false;
    const auto window = xcb_window_t(handle);
    // The tree query both checks that the window still exists and yields the root the request must
    // be sent to.
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    if (!tree || active == XCB_ATOM_NONE) return false;

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = active;
    // Asked for on the operator's behalf, as a task bar does: window managers then
    // neither refuse it as focus stealing nor leave it minimised.
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root with the substructure masks, as window-manager requests are, and with
    // propagation off.
    xcb_send_event(c, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Flushed so the request leaves xcb's buffer now; true means only that it was sent, not that
    // the window manager obeyed.
    xcb_flush(c);
    return true;
}

OtherProgramsSeam& otherPrograms() {
    static SystemPrograms real;
    // Falls back to the real desktop whenever no seam is installed; passing nullptr to
    // setOtherPrograms restores it, and an installed seam must outlive its use.
    return g_seam ? *g_seam : real;
}

void setOtherPrograms(OtherProgramsSeam* seam) {
    g_seam = seam;
}

} // namespace platform
