/* Reference: a plain GTK 3 program that builds the benchmark's 47 widgets in a fixed
 * container (788 x 323) and reports the moment of its first frame (CLOCK_MONOTONIC
 * microseconds on stderr), then exits. */
#include "bench/startup/controls47.h"
#include "bench/startup/first_frame.h"
#include <gtk/gtk.h>
#include <stdio.h>

/* Makes one GTK widget for a table row and names and sizes it; the caller places it. *radios
   carries the radio group from one call to the next: main starts it at NULL, so the first radio
   button opens the group and each later one joins it. */
static GtkWidget* make(const struct BenchControl* c, GSList** radios) {
    GtkWidget* w = NULL;
    switch (c->kind) {
    case 'L':
        w = gtk_label_new(c->text);
        break;
    case 'F':
        w = gtk_entry_new();
        break;
    case 'B':
        w = gtk_button_new_with_label(c->text);
        break;
    /* The bevel button is an unlabelled plain button, matching the empty text of its row. */
    case 'V':
        w = gtk_button_new();
        break;
    case 'C':
        w = gtk_check_button_new_with_label(c->text);
        break;
    case 'R':
        w = gtk_radio_button_new_with_label(*radios, c->text);
        *radios = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
        break;
    /* The popup menu is a combo box without an entry, filled with 200 rows; a 32-byte buffer holds
       the longest row, "Record 200". */
    case 'P':
        w = gtk_combo_box_text_new();
        for (int i = 1; i <= 200; ++i) {
            char row[32];
            snprintf(row, sizeof row, "Record %d", i);
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), row);
        }
        break;
    /* 'X' and any other letter become a combo box with an entry, showing its first category. */
    default:
        w = gtk_combo_box_text_new_with_entry();
        for (int i = 0; i < 13; ++i) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), kBenchCategories[i]);
        gtk_combo_box_set_active(GTK_COMBO_BOX(w), 0);
        break;
    }
    gtk_widget_set_name(w, c->name);
    /* Only the size is set here; the position comes from gtk_fixed_put in main. */
    gtk_widget_set_size_request(w, c->width, c->height);
    return w;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), "Reference");
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, 788, 323);
    gtk_container_add(GTK_CONTAINER(win), fixed);
    GSList* radios = NULL;
    /* The bound 47 must follow the length of kBenchControls. */
    for (int i = 0; i < 47; ++i)
        gtk_fixed_put(GTK_FIXED(fixed), make(&kBenchControls[i], &radios), kBenchControls[i].left,
                      kBenchControls[i].top);
    /* Connected after the window's own handler, so the time is taken once the first frame has been
       drawn. The handler quits the main loop, and that ends gtk_main below. */
    g_signal_connect_after(win, "draw", G_CALLBACK(report_first_frame), NULL);
    gtk_widget_show_all(win);
    gtk_main();
    return 0;
}
