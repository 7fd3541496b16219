#pragma once
// Galdeck's build of one record: the AppDir in the output folder (usr/bin holding the
// source folder's content, the icon, the desktop entry and AppRun, both executable), then
// the AppImage beside it made by appimagetool. Both are made in the build's work folder in the
// output folder and then renamed into place (so that nothing at the AppImage's name is
// followed, and nothing half made ever stands at either name). The build steps choose both phases, the
// AppDir only or the AppImage only. The AppDir phase builds the AppDir anew and only then
// deletes the old one; it stops first when an input of the build (source folder, executable, icon,
// appimagetool) lies inside the old AppDir, when the executable lies outside the source, and
// when a source entry leads into the output folder. Every folder of the AppDir is opened once
// as it is made, without following links, and every file is written through it.
#include "tools/appimage/AppImageProject.h"
#include "tools/common/OpenFolder.h"
#include "tools/common/WorkFolder.h"

namespace appimage {

class AppImageBuild {
  public:
    explicit AppImageBuild(AppImageProject project);

    // Runs the phases the build steps ask for. Each failure shows its message; true only
    // when every step succeeded (the caller then reports the completed build).
    bool Run();

    // <output>/<AppImage name with ".AppDir" for its extension>, and the AppImage beside it.
    fw::Text AppDirPath() const;
    fw::Text AppImagePath() const;

  private:
    bool MakeAppDir();
    bool InputsOutsideAppDir(const fw::Text& appDir);
    bool TakeWork();
    toolparts::OpenFolder MakeFolders() const;
    bool PlaceAppDir();
    bool MakeAppImage();
    static bool PlaceAppImage(const toolparts::OpenFolder& from, const std::string& name,
                              const toolparts::OpenFolder& output);
    bool CannotPlaceAppImage(int error);
    bool Fail(const fw::Text& message);

    AppImageProject p_;
    // The build's own folder in the output folder (tools/common/WorkFolder.h): the AppDir is
    // made there and then takes the old one's place, and appimagetool writes the AppImage
    // there before it is renamed into place.
    toolparts::WorkFolder work_;
};

} // namespace appimage
