/* tavrin-test-pointer: a pointer for a Wayland desktop that has no input devices, for the tests.
 *   tavrin-test-pointer WIDTH HEIGHT [move X Y | press | release | key CODE | wait MS] ...
 * Everything happens through one virtual pointer, so a drag is one device from press to release:
 * wlroots' virtual pointer (sway), or KWin's fake input (KDE Plasma), which also has keys (CODE
 * as in linux/input-event-codes.h).
 */
#include "virtual-pointer-client.h"
#ifdef HAVE_FAKE_INPUT
#include "fake-input-client.h"
#endif

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;
#ifdef HAVE_FAKE_INPUT
static struct org_kde_kwin_fake_input *fake;
#endif

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
    uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
#ifdef HAVE_FAKE_INPUT
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
#endif
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = { global, global_remove };

static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void pause_ms(long ms)
{
    struct timespec t = { ms / 1000, (ms % 1000) * 1000000 };
    nanosleep(&t, NULL);
}

#ifdef HAVE_FAKE_INPUT
/* The same steps through KWin's fake input, which takes positions in the desktop's pixels. */
static int fake_steps(struct wl_display *display, int argc, char *argv[])
{
    org_kde_kwin_fake_input_authenticate(fake, "tavrin tests", "end-to-end tests");
    wl_display_roundtrip(display);
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake,
                wl_fixed_from_int(atoi(argv[i + 1])), wl_fixed_from_int(atoi(argv[i + 2])));
            i += 2;
        } else if (strcmp(argv[i], "press") == 0 || strcmp(argv[i], "release") == 0) {
            org_kde_kwin_fake_input_button(fake, BTN_LEFT, strcmp(argv[i], "press") == 0 ? 1 : 0);
        } else if (strcmp(argv[i], "key") == 0 && i + 1 < argc) {
            const uint32_t code = (uint32_t)atoi(argv[++i]);
            org_kde_kwin_fake_input_keyboard_key(fake, code, 1);
            wl_display_roundtrip(display);
            pause_ms(30);
            org_kde_kwin_fake_input_keyboard_key(fake, code, 0);
        } else if (strcmp(argv[i], "wait") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause_ms(atol(argv[++i]));
            continue;
        } else {
            fprintf(stderr, "unknown step %s\n", argv[i]);
            return 2;
        }
        wl_display_roundtrip(display);
        pause_ms(15);
    }
    pause_ms(100);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
#endif

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT [move X Y | press | release | key CODE | wait MS]...\n", argv[0]);
        return 2;
    }
    const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
#ifdef HAVE_FAKE_INPUT
    if (!manager && fake)
        return fake_steps(display, argc, argv);
#endif
    if (!manager) {
        fprintf(stderr, "the compositor offers no virtual pointer\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer
        = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    /* Clients learn of the new pointer before it acts. */
    pause_ms(100);
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            const uint32_t x = (uint32_t)atoi(argv[i + 1]), y = (uint32_t)atoi(argv[i + 2]);
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), x, y, width, height);
            i += 2;
        } else if (strcmp(argv[i], "press") == 0 || strcmp(argv[i], "release") == 0) {
            zwlr_virtual_pointer_v1_button(
                pointer, now_ms(), BTN_LEFT, strcmp(argv[i], "press") == 0 ? 1 : 0);
        } else if (strcmp(argv[i], "wait") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause_ms(atol(argv[++i]));
            continue;
        } else {
            fprintf(stderr, "unknown step %s\n", argv[i]);
            return 2;
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        pause_ms(15);
    }
    pause_ms(100);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
