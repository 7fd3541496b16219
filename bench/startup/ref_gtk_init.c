/* Reference: a plain GTK 3 program that only initialises the toolkit and exits. */
#include <gtk/gtk.h>

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    return 0;
}
