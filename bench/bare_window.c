/* The floor of the side-by-side start-up figures: the least an Xlib program
 * does to put a 300 x 250 window on the screen and paint it once. It names
 * its process on the window, as toolkits do, so the watcher can tell it is
 * the one it started. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 1;
    int s = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 300, 250, 0, BlackPixel(d, s),
                                   WhitePixel(d, s));
    long pid = getpid();
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char*)&pid, 1);
    XStoreName(d, w, "bare");
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    for (XEvent e;;) {
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XFillRectangle(d, w, DefaultGC(d, s), 20, 20, 120, 40);
            XDrawString(d, w, DefaultGC(d, s), 20, 90, "bare Xlib window", 16);
        }
    }
}
