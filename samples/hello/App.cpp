/*
 * Gives the sample application version 1.0.0, with its other version fields zero.
 */
#include "samples/hello/App.h"

App::App() {
    Version.major = 1;
    Version.minor = 0;
    Version.bug = 0;
    Version.stageCode = 0;
    Version.nonRelease = 0;
}
