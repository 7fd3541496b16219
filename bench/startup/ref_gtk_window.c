/* Reference: a minimal GTK 3 program that shows one window with one label and reports
 * the moment of its first frame (CLOCK_MONOTONIC microseconds on stderr), then exits. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <time.h>

static gboolean on_draw(GtkWidget *w, cairo_t *cr, gpointer data) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    fprintf(stderr, "first-frame %lld\n", (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000);
    fflush(stderr);
    gtk_main_quit();
    return FALSE;
}

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    GtkWidget *win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), "Reference");
    gtk_container_add(GTK_CONTAINER(win), gtk_label_new("Hello World!"));
    gtk_window_set_default_size(GTK_WINDOW(win), 414, 111);
    g_signal_connect_after(win, "draw", G_CALLBACK(on_draw), NULL);
    gtk_widget_show_all(win);
    gtk_main();
    return 0;
}
