// SPDX-License-Identifier: GPL-3.0-or-later
/* tavrin-test-pointer: a pointer for a Wayland desktop that has no input devices, for the tests.
 *   tavrin-test-pointer WIDTH HEIGHT [move X Y | press | release | key CODE[+CODE...] | wait MS] ...
 * Everything happens through one virtual pointer, so a drag is one device from press to release:
 * wlroots' virtual pointer (sway), or KWin's fake input (KDE Plasma), which also has keys (CODE
 * as in linux/input-event-codes.h; CODE+CODE is a chord: pressed in order, released the other way).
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

/* Connects to the Wayland compositor, notes which input interfaces its registry announces, and
   plays the steps of the command line through one of them. The globals below are filled during the
   first roundtrip, and main then picks the device: the wlroots pointer if offered, otherwise
   KWin's fake input where that is built in. Both are driven through the same table of functions by
   one step loop. The exit code is 0 when all steps ran, 1 without a display or device, and 2 for
   bad usage or an unknown step. */
static struct wl_seat *seat;
static struct zwlr_virtual_pointer_manager_v1 *manager;
#ifdef HAVE_FAKE_INPUT
static struct org_kde_kwin_fake_input *fake;
#endif

/* Runs once for each announced interface. What is not announced stays NULL, which is how main
   tells what it can use. Fake input below version 4 counts as absent, since key events came with
   that version. */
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

/* Nothing to do here, but libwayland aborts when an event finds a NULL entry in its listener. */
static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = { global, global_remove };

/* Monotonic, so event times never run backwards; 5 s and 250000000 ns give 5250. The value wraps
   after about 49 days. */
static uint32_t now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void pause_ms(long ms)
{
    /* Split because nanosleep rejects a nanosecond part of a full second or more: 1500 ms becomes
       1 s and 500000000 ns. */
    struct timespec t = { ms / 1000, (ms % 1000) * 1000000 };
    nanosleep(&t, NULL);
}

/* One input device, wlroots' virtual pointer or KWin's fake input, behind the same steps. */
static struct zwlr_virtual_pointer_v1 *pointer;
/* The extent that wlroots positions are measured against: with a width of 1280, x 640 is the
   middle. Fake input does not use it. */
static uint32_t width, height;

static void wlr_move(int x, int y)
{
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, width, height);
}
static void wlr_button(int pressed)
{
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, pressed);
}
/* Marks the events sent so far as one group that belongs together. */
static void wlr_frame(void)
{
    zwlr_virtual_pointer_v1_frame(pointer);
}

#ifdef HAVE_FAKE_INPUT
/* KWin's fake input takes positions in the desktop's pixels. */
static void fake_move(int x, int y)
{
    /* Wayland's fixed-point numbers have 8 fractional bits, so 10 is sent as 2560. */
    org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(x), wl_fixed_from_int(y));
}
static void fake_button(int pressed)
{
    org_kde_kwin_fake_input_button(fake, BTN_LEFT, (uint32_t)pressed);
}
static void fake_key(uint32_t code, int pressed)
{
    org_kde_kwin_fake_input_keyboard_key(fake, code, (uint32_t)pressed);
}
#endif

/* The functions work on the file's globals, so pointer or fake must be set before a table is used. */
struct device {
    void (*move)(int x, int y);
    void (*button)(int pressed);
    void (*key)(uint32_t code, int pressed); /* NULL: no keys */
    void (*frame)(void); /* NULL: none needed */
};

static int run_steps(struct wl_display *display, const struct device *device, int argc, char *argv[])
{
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            device->move(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        } else if (strcmp(argv[i], "press") == 0 || strcmp(argv[i], "release") == 0) {
            device->button(strcmp(argv[i], "press") == 0 ? 1 : 0);
        } else if (strcmp(argv[i], "key") == 0 && i + 1 < argc && device->key) {
            uint32_t codes[8];
            int count = 0;
            for (char *part = argv[++i]; part && count < 8; part = strchr(part, '+')) {
                if (*part == '+')
                    ++part;
                codes[count++] = (uint32_t)atoi(part);
            }
            for (int k = 0; k < count; ++k) {
                device->key(codes[k], 1);
                wl_display_roundtrip(display);
                pause_ms(30);
            }
            for (int k = count - 1; k >= 0; --k)
                device->key(codes[k], 0);
        } else if (strcmp(argv[i], "wait") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause_ms(atol(argv[++i]));
            continue;
        } else {
            fprintf(stderr, "unknown step %s\n", argv[i]);
            return 2;
        }
        if (device->frame)
            device->frame();
        wl_display_roundtrip(display);
        pause_ms(15);
    }
    pause_ms(100);
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT [move X Y | press | release | key CODE[+CODE...] | wait MS]...\n", argv[0]);
        return 2;
    }
    width = (uint32_t)atoi(argv[1]);
    height = (uint32_t)atoi(argv[2]);
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    int result;
    if (manager) {
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
        wl_display_roundtrip(display);
        /* Clients learn of the new pointer before it acts. */
        pause_ms(100);
        const struct device wlr = { wlr_move, wlr_button, NULL, wlr_frame };
        result = run_steps(display, &wlr, argc, argv);
        zwlr_virtual_pointer_v1_destroy(pointer);
#ifdef HAVE_FAKE_INPUT
    } else if (fake) {
        org_kde_kwin_fake_input_authenticate(fake, "tavrin tests", "end-to-end tests");
        wl_display_roundtrip(display);
        const struct device kwin = { fake_move, fake_button, fake_key, NULL };
        result = run_steps(display, &kwin, argc, argv);
#endif
    } else {
        fprintf(stderr, "the compositor offers no virtual pointer\n");
        return 1;
    }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return result;
}
