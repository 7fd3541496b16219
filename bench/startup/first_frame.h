/* The reference programs' draw handler: reports the moment of the first frame
 * (CLOCK_MONOTONIC microseconds on stderr) and ends the program's loop. */
#ifndef BENCH_FIRST_FRAME_H
#define BENCH_FIRST_FRAME_H
#include <gtk/gtk.h>
#include <stdio.h>
#include <time.h>

static gboolean report_first_frame(GtkWidget* w, cairo_t* cr, gpointer data) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    fprintf(stderr, "first-frame %lld\n", (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000);
    fflush(stderr);
    gtk_main_quit();
    return FALSE;
}

#endif
