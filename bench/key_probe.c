/* Measures a window from outside its process, on an X server: keys sent
 * with XTEST as a person types them, and the time until the window's changed
 * pixels have reached the server, seen through DAMAGE. Prints one figure a
 * line as  label <TAB> value <TAB> unit  (medians), as bench_window does.
 *
 *   key_probe [--label L] [--gap MS] [--count N] --keys K1,K2,... -- COMMAND...
 *       Starts COMMAND, waits until it prints "ready" and its window is
 *       mapped, then sends the keys in turn, round and round, N keys in all,
 *       each at least MS milliseconds after the one before (30). For each key
 *       name: the median time from the key to the last pixels of its answer
 *       (the window quiet for 6 ms). Then closes the window.
 *   key_probe --startup [--label L] [--runs N] -- COMMAND...
 *       N times (15): COMMAND started, the time to the first pixels painted
 *       in its window, then the window closed as a window manager closes it
 *       (WM_DELETE_WINDOW) and the time to the end of the process. Medians.
 *
 * The window is the top-level window whose _NET_WM_PID is COMMAND's. Damage is
 * watched on the root window, counted only inside that window.
 * Key names are X keysym names (Down, Up, Right, Page_Down, F9 ...).
 * Never fails a build: on any trouble it says so on stderr and exits 0. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static int damageEvent;
static Atom pidAtom;

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int CompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double Median(double* v, int n) {
    if (n == 0) return 0;
    qsort(v, (size_t)n, sizeof *v, CompareDoubles);
    return v[n / 2];
}

static long WindowPid(Window w) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data != NULL && items == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

/* The viewable window of `pid` under `w` (a client inside its frame). */
static Window FindWindow(Window w, long pid) {
    XWindowAttributes a;
    if (WindowPid(w) == pid && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable) return w;
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = None;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return None;
    for (unsigned int i = 0; i < n && found == None; ++i) found = FindWindow(children[i], pid);
    if (children) XFree(children);
    return found;
}

typedef struct {
    int x, y, w, h;
} Rect;

static Rect RootRect(Window w) {
    XWindowAttributes a;
    Rect r = {0, 0, 0, 0};
    Window child;
    if (!XGetWindowAttributes(dpy, w, &a)) return r;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

static int Inside(const Rect* r, const XRectangle* d) {
    return d->x < r->x + r->w && r->x < d->x + d->width && d->y < r->y + r->h && r->y < d->y + d->height;
}

/* Waits for X events until `until` (ms, monotonic), or only until the first
 * damage inside `r` with `early`. Returns the time of the first damage inside
 * `r` (0 if none); *last gets the last one's. */
static double Watch(double until, const Rect* r, double* last, int early) {
    double first = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
                if (r == NULL || Inside(r, &d->area)) {
                    const double t = NowMs();
                    if (first == 0) first = t;
                    if (last) *last = t;
                }
            }
        }
        const double left = until - NowMs();
        if (left <= 0 || (early && first != 0)) return first;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, left > 1 ? (int)left : 1);
    }
}

static pid_t Start(char** command, int* out) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        execvp(command[0], command);
        _exit(127);
    }
    close(pipeFd[1]);
    *out = pipeFd[0];
    return pid;
}

static void CloseWindow(Window w) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

/* Waits up to `ms` for the child to end; kills it if it does not. */
static int Reap(pid_t pid, double ms) {
    const double end = NowMs() + ms;
    int status;
    while (NowMs() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return 1;
        usleep(200);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 0;
}

static void Report(const char* label, const char* what, double value, const char* unit) {
    printf("%s%s%s\t%.3f\t%s\n", label, *label ? ", " : "", what, value, unit);
    fflush(stdout);
}

static int StartUp(char** command, const char* label, int runs) {
    double* painted = calloc((size_t)runs, sizeof(double));
    double* ended = calloc((size_t)runs, sizeof(double));
    int done = 0;
    for (int i = 0; i < runs; ++i) {
        int out;
        const double t0 = NowMs();
        const pid_t pid = Start(command, &out);
        if (pid < 0) break;
        Window w = None;
        double first = 0;
        // Damage before the window is known is kept by time and place.
        enum { kMax = 4096 };
        static double when[kMax];
        static XRectangle where[kMax];
        int seen = 0;
        while (NowMs() - t0 < 20000 && first == 0) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == damageEvent + XDamageNotify && seen < kMax) {
                    when[seen] = NowMs();
                    where[seen++] = ((XDamageNotifyEvent*)&e)->area;
                }
            }
            if (w == None) w = FindWindow(DefaultRootWindow(dpy), pid);
            if (w != None) {
                const Rect r = RootRect(w);
                for (int k = 0; k < seen && first == 0; ++k)
                    if (Inside(&r, &where[k])) first = when[k];
            }
            if (first == 0) {
                struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
                poll(&p, 1, 1);
            }
        }
        if (first == 0) {
            fprintf(stderr, "key_probe: no painted window from %s\n", command[0]);
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            close(out);
            break;
        }
        CloseWindow(w);
        if (!Reap(pid, 20000)) fprintf(stderr, "key_probe: %s did not end on close\n", command[0]);
        close(out);
        painted[done] = first - t0;
        ended[done] = NowMs() - t0;
        ++done;
        usleep(100000);
        XSync(dpy, False);
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
    }
    char what[64];
    fprintf(stderr, "key_probe: %s: %d runs\n", label, done);
    snprintf(what, sizeof what, "start to first painted frame");
    Report(label, what, Median(painted, done), "ms");
    snprintf(what, sizeof what, "start through a normal close");
    Report(label, what, Median(ended, done), "ms");
    free(painted);
    free(ended);
    return 0;
}

static int Keys(char** command, const char* label, char* keyList, int count, double gap) {
    KeyCode codes[32];
    char* names[32];
    int kinds = 0;
    for (char* k = strtok(keyList, ","); k != NULL && kinds < 32; k = strtok(NULL, ",")) {
        const KeySym sym = XStringToKeysym(k);
        if (sym == NoSymbol || (codes[kinds] = XKeysymToKeycode(dpy, sym)) == 0) {
            fprintf(stderr, "key_probe: no key %s\n", k);
            return 0;
        }
        names[kinds++] = k;
    }
    if (kinds == 0) return 0;
    int out;
    const pid_t pid = Start(command, &out);
    if (pid < 0) return 0;
    // "ready" from the child: its window is up and the panel shown.
    char buffer[256];
    size_t got = 0;
    const double t0 = NowMs();
    while (NowMs() - t0 < 60000 && !memmem(buffer, got, "ready", 5)) {
        struct pollfd p = {out, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            const ssize_t n = read(out, buffer + got, sizeof buffer - got);
            if (n <= 0) break;
            got += (size_t)n;
            if (got == sizeof buffer) got = 0;
        }
    }
    Window w = None;
    while (NowMs() - t0 < 60000 && (w = FindWindow(DefaultRootWindow(dpy), pid)) == None) usleep(10000);
    if (w == None) {
        fprintf(stderr, "key_probe: no window from %s\n", command[0]);
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
        return 0;
    }
    XRaiseWindow(dpy, w);
    XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
    XSync(dpy, False);
    const Rect r = RootRect(w);
    Watch(NowMs() + 500, &r, NULL, 0);  // the focus change's repaints

    double** times = calloc((size_t)kinds, sizeof(double*));
    int* n = calloc((size_t)kinds, sizeof(int));
    for (int k = 0; k < kinds; ++k) times[k] = calloc((size_t)count, sizeof(double));
    int silent = 0;
    double next = NowMs();
    for (int i = 0; i < count; ++i) {
        const int k = i % kinds;
        Watch(next, &r, NULL, 0);
        const double sent = NowMs();
        XTestFakeKeyEvent(dpy, codes[k], True, CurrentTime);
        XTestFakeKeyEvent(dpy, codes[k], False, CurrentTime);
        XFlush(dpy);
        // The answer is over once the window has been quiet for 6 ms (or
        // after a second with nothing at all).
        double last = 0, quietFrom = sent;
        for (;;) {
            double seen = 0;
            Watch(quietFrom + (last == 0 ? 1000 : 6), &r, &seen, last == 0);
            if (seen == 0) break;
            last = quietFrom = seen;
        }
        if (last == 0)
            ++silent;
        else
            times[k][n[k]++] = last - sent;
        next = sent + gap;
        if (NowMs() > next) next = NowMs() + 1;
    }
    for (int k = 0; k < kinds; ++k) {
        char what[96];
        snprintf(what, sizeof what, "%s key to pixels", names[k]);
        Report(label, what, Median(times[k], n[k]), "ms");
        fprintf(stderr, "key_probe: %s%s%s: the median of %d keys\n", label, *label ? ", " : "", what, n[k]);
        free(times[k]);
    }
    if (silent) fprintf(stderr, "key_probe: %d keys changed no pixel\n", silent);
    free(times);
    free(n);
    CloseWindow(w);
    if (!Reap(pid, 10000)) fprintf(stderr, "key_probe: %s did not end on close\n", command[0]);
    close(out);
    return 0;
}

int main(int argc, char** argv) {
    const char* label = "";
    char* keys = NULL;
    int count = 200, runs = 15, startup = 0;
    double gap = 30;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (!strcmp(argv[i], "--label") && i + 1 < argc) label = argv[++i];
        else if (!strcmp(argv[i], "--keys") && i + 1 < argc) keys = argv[++i];
        else if (!strcmp(argv[i], "--count") && i + 1 < argc) count = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--runs") && i + 1 < argc) runs = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--gap") && i + 1 < argc) gap = atof(argv[++i]);
        else if (!strcmp(argv[i], "--startup")) startup = 1;
    }
    if (i + 1 >= argc) {
        fprintf(stderr, "usage: key_probe [--startup] [--label L] [--keys K,...] [--count N] [--gap MS] -- COMMAND...\n");
        return 0;
    }
    char** command = argv + i + 1;
    dpy = XOpenDisplay(NULL);
    int errorBase, major, minor;
    if (dpy == NULL || !XDamageQueryExtension(dpy, &damageEvent, &errorBase) ||
        !XTestQueryExtension(dpy, &errorBase, &errorBase, &major, &minor)) {
        fprintf(stderr, "key_probe: needs an X server with XTEST and DAMAGE\n");
        return 0;
    }
    pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
    XSync(dpy, False);
    if (startup) return StartUp(command, label, runs);
    if (keys == NULL) {
        fprintf(stderr, "key_probe: --keys or --startup\n");
        return 0;
    }
    return Keys(command, label, keys, count, gap);
}
