#pragma once
// The toolkit's GL support, kept off in a program that asked for a display without GL. The toolkit
// reads its GL setting (the environment's GDK_GL) as it parses its settings, before it starts; it
// keeps what it read when it parses them again without the setting, and "disable" makes it skip
// the GL libraries and their probe of the display's visuals. The setting is in the environment
// only while the settings are parsed, which starts no thread and no program: the toolkit's own
// start (which may start a session bus and the accessibility bus) and every program started
// later see the environment as the user left it. A GDK_GL the user set is kept as it is, and the
// environment is not touched while the process runs another thread (the display may open late).
namespace fw::gtkb {

// Called once, before the toolkit's start.
void ReadToolkitGLSetting();

} // namespace fw::gtkb
