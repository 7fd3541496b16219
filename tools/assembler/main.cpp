/*
 * Initializes the framework, then has App run the tool with two callbacks: the About action and
 * the shared main window.
 */
#include "tools/assembler/App.h"
#include "tools/assembler/MainWindow.h"

int main(int argc, char** argv) {
    fw::Initialize(argc, argv);
    App app;
    return app.RunTool([&app] { return app._FileAboutSarnfold_Action(); }, [] { MainWindow::Shared(); });
}
