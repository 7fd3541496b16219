/* Reference: a minimal GTK 3 program that shows one window with one label and reports
 * the moment of its first frame (CLOCK_MONOTONIC microseconds on stderr), then exits. */
#include "bench/startup/first_frame.h"
#include <gtk/gtk.h>
#include <stdio.h>

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), "Reference");
    gtk_container_add(GTK_CONTAINER(win), gtk_label_new("Hello World!"));
    gtk_window_set_default_size(GTK_WINDOW(win), 414, 111);
    g_signal_connect_after(win, "draw", G_CALLBACK(report_first_frame), NULL);
    gtk_widget_show_all(win);
    gtk_main();
    return 0;
}
