// grainex64: the desktop workbench. It reads its element table beside
// itself; without it the program ends at once with a non-zero status.
#include <cstdlib>

#include "app/ui/application.h"
#include "app/ui/tfmain.h"
#include "common/program_folder.h"

int main(int argc, char* argv[])
{
    grainex::ui::GrainexApplication app(argc, argv);
    grainex::ui::TFMain window;
    if (!window.readElementTable(grainex::programFolder()))
        return EXIT_FAILURE;
    window.show();
    return app.exec();
}
