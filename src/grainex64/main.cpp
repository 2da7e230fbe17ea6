// grainex64: the desktop workbench. It reads its element table (the user's
// edited copy, else the one beside the program, else the installed one;
// without it the program ends at once with a non-zero status), then its
// configuration, which it writes back when its window closes.
#include <cstdlib>

#include "app/ui/application.h"
#include "app/ui/tfmain.h"
#include "common/program_folder.h"
#include "common/standard_streams.h"
#include "common/ui/desktop_folders.h"

int main(int argc, char* argv[])
{
    if (!grainex::openMissingStandardStreams())
        return EXIT_FAILURE;
    grainex::ui::GrainexApplication app(argc, argv);
    app.setApplicationName("grainex64");  // names its configuration folder
    grainex::ui::TFMain window;
    const auto tableFolder = grainex::dataFileFolder(grainex::ui::desktopDataFolders(), grainex::kElementTableFile);
    if (!window.readElementTable(tableFolder.value_or(grainex::programFolder())))
        return EXIT_FAILURE;
    window.readConfig(grainex::ui::configFilePath(), grainex::ui::firstStartPaths());
    window.show();
    return app.exec();
}
