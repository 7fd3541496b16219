#include "console/MainMenuBar.h"
#include "tools/assembler/App.h"
#include "tools/assembler/MainWindow.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    App app;
    MainMenuBar::SetProgramStyle(MainMenuBar::Style::Tool("Sarnfold"));
    app.SetMenuBar(MainMenuBar::Shared());
    app.AddMenuHandler("FileAboutSarnfold", [&app] { return app._FileAboutSarnfold_Action(); });
    return app.Run([] { MainWindow::Shared(); });
}
