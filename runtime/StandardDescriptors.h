#pragma once
// Standard input, output and error that the runtime was started without.

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Called first thing at start,
// before anything opens a file or a connection: otherwise the first file or connection opened
// would take the closed number, and a failure line meant for standard error would be written
// into it (into the display connection, say, which then hangs).
void OpenClosedStandardDescriptors();
