#include "framework/gtk/GtkBackend.h"
#include "framework/gtk/ToolkitGL.h"

namespace fw::gtkb {

class GtkDisplayBackend : public DisplayBackend {
  public:
    void RealizeWindow(Window& w) override { gtkb::RealizeWindow(w); }
    void UpdateWindow(Window& w, Window::Prop p) override { gtkb::UpdateWindow(w, p); }
    void DestroyWindow(Window& w) override { gtkb::DestroyWindow(w); }
    // A control added to a shown window takes its place in the tab order at once.
    void AddControl(Window& w, RectControl& c) override {
        gtkb::AddControl(w, c);
        gtkb::ApplyTabOrder(w);
        gtkb::NameByLabels(w);
    }
    void UpdateControl(RectControl& c, RectControl::Prop p) override { gtkb::UpdateControl(c, p); }
    void DestroyControl(RectControl& c) override { gtkb::DestroyControl(c); }
    std::vector<std::string> ClipboardTargets() override { return gtkb::ClipboardTargets(); }
    std::optional<std::string> ClipboardData(const std::string& t) override { return gtkb::ClipboardData(t); }
    std::optional<std::string> ClipboardText() override { return gtkb::ClipboardText(); }
    bool SetClipboard(ClipContent c) override { return gtkb::SetClipboard(std::move(c)); }
    void PrepareClipboard() override { gtkb::PrepareClipboard(); }
    void ClearClipboard() override { gtkb::ClearClipboard(); }
    bool OwnsClipboard() override { return gtkb::OwnsClipboard(); }
    void ServeClipboardRequests() override { gtkb::ServeClipboardRequests(); }
    void ShowMessage(const Text& m) override { gtkb::ShowMessage(m); }
    FolderItemPtr SelectFolder(const FolderDialogOptions& o) override { return gtkb::SelectFolder(o); }
    FolderItemPtr OpenFile(const OpenFileDialogOptions& o) override { return gtkb::OpenFile(o); }
    void Beep() override { gdk_display_beep(gdk_display_get_default()); }
    bool KeyIsDown(unsigned keysym) override { return gtkb::KeyIsDown(keysym); }
    bool MouseButtonDown() override { return gtkb::MouseButtonDown(); }
    void SetCursor(Cursor c) override { gtkb::SetCursor(c); }
    int ScreenWidth() override { return Geometry().width; }
    int ScreenHeight() override { return Geometry().height; }
    int ScreenAvailableHeight() override { return Geometry(true).height; }
    int DoubleClickTime() override {
        int ms = 400;
        g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
        return ms;
    }
    void Shutdown() override { StoreClipboard(); }

  private:
    static GdkRectangle Geometry(bool workArea = false) {
        GdkRectangle r{0, 0, 0, 0};
        GdkDisplay* d = gdk_display_get_default();
        GdkMonitor* m = d ? gdk_display_get_primary_monitor(d) : nullptr;
        if (!m && d && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
        if (m) {
            if (workArea)
                gdk_monitor_get_workarea(m, &r);
            else
                gdk_monitor_get_geometry(m, &r);
        }
        return r;
    }
};

// A display server can hang up on a connection the moment it accepts it (a busy virtual X
// server does so now and then, before the handshake); the next connection gets through. So the
// display is tried a few times, a little longer apart each time, before the program goes on
// without one. Only the connection is retried: the toolkit's set-up runs once.
bool OpenDisplay() {
    constexpr int kAttempts = 4;
    ReadToolkitGLSetting();
    for (int attempt = 1;; ++attempt) {
        if (gtk_init_check(nullptr, nullptr)) return true;
        if (attempt == kAttempts) return false;
        g_usleep(50000UL << (attempt - 1)); // 50, 100, 200 ms
    }
}

} // namespace fw::gtkb

extern "C" __attribute__((visibility("default"))) fw::DisplayBackend* fw_display_backend_create() {
    if (!fw::gtkb::OpenDisplay()) return nullptr;
    static fw::gtkb::GtkDisplayBackend backend;
    return &backend;
}
