#pragma once
// The toolkit's GL support, kept off while the toolkit starts in a program that asked for a
// display without GL. The toolkit reads its GL setting (the environment's GDK_GL) once, as it
// starts; "disable" makes it skip the GL libraries and their probe of the display's visuals. The
// setting is put in the environment only for that start, and taken out again as soon as the
// toolkit has started, before the program starts any thread or program of its own: the programs it
// starts see the environment as the user left it. A GDK_GL the user set is kept as it is.
namespace fw::gtkb {

class ToolkitGLOffWhileStarting {
  public:
    ToolkitGLOffWhileStarting();
    ~ToolkitGLOffWhileStarting();
    ToolkitGLOffWhileStarting(const ToolkitGLOffWhileStarting&) = delete;
    ToolkitGLOffWhileStarting& operator=(const ToolkitGLOffWhileStarting&) = delete;

  private:
    bool set_ = false; // the setting was put in the environment here
};

} // namespace fw::gtkb
